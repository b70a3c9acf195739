#include "UiTestFixture.hpp"

#include "platform/control/SharedInstances.hpp"
#include "platform/dispatch/DispatchQueue.hpp"
#include "platform/dispatch/RunLoop.hpp"
#include "platform/input/NSEvent.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Menu.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/ui/StatusItem.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/TextMetrics.hpp"

using namespace platform::ui;

namespace {

/// Records every action it receives with the sender's represented object and the current event.
struct Recorder : Responder, MenuDelegate {
    std::vector<std::string> calls;
    std::vector<std::optional<platform::EventType>> events;
    std::vector<std::string> represented;
    void answer(const Selector& sel) {
        registerAction(sel, [this, sel](Responder* sender) {
            calls.push_back(sel);
            auto& ev = Application::shared().currentEvent();
            events.push_back(ev ? std::optional(ev->type) : std::nullopt);
            if (auto* item = dynamic_cast<MenuItem*>(sender); item && item->representedObject.has_value())
                represented.push_back(std::any_cast<std::string>(item->representedObject));
        });
    }
    void menuWillOpen(Menu& m) override { calls.push_back("willOpen " + m.title); }
    void menuDidClose(Menu& m) override { calls.push_back("didClose " + m.title); }
};

std::shared_ptr<Menu> threeItemsAndSubmenu(const std::shared_ptr<Recorder>& target) {
    auto menu = Menu::make("Status");
    for (auto name : {"one", "two", "three"}) {
        auto item = menu->addItem(name, std::string(name) + ":", "");
        item->setTarget(target);
        item->representedObject = std::string("object-") + name;
    }
    auto sub = Menu::make("More");
    auto inner = sub->addItem("inner", "inner:", "");
    inner->setTarget(target);
    inner->representedObject = std::string("object-inner");
    auto header = menu->addItem("More", "", "");
    header->setSubmenu(sub);
    menu->setDelegate(target);
    sub->setDelegate(target);
    return menu;
}

} // namespace

class MenuTrackingTest : public UiTest {};

TEST_F(MenuTrackingTest, StatusItemMenuTracksInEventTrackingModeAndDispatchesThePickWithAMouseUp) {
    auto target = std::make_shared<Recorder>();
    for (auto s : {"one:", "two:", "three:", "inner:"})
        target->answer(s);
    auto menu = threeItemsAndSubmenu(target);
    auto item = StatusBar::system().statusItem(StatusItemLength::variable);

    std::string modeWhileOpen;
    size_t beginsWhileOpen = 0;
    UISimulator::scriptMenuPick({{"More", "inner"}, 0.25, [&](Menu&) {
                                     modeWhileOpen = runtime::currentMode();
                                     beginsWhileOpen = count(MenuDidBeginTrackingNotification);
                                 }});
    item->popUpStatusItemMenu(menu);

    EXPECT_EQ(modeWhileOpen, runtime::eventTrackingMode);
    EXPECT_EQ(beginsWhileOpen, 1u);
    EXPECT_EQ(count(MenuDidEndTrackingNotification), 1u);
    EXPECT_EQ(target->calls, (std::vector<std::string>{"willOpen Status", "willOpen More", "didClose More",
                                                       "didClose Status", "inner:"}));
    ASSERT_EQ(target->events.size(), 1u);
    EXPECT_EQ(target->events[0], platform::EventType::leftMouseUp);
    EXPECT_EQ(target->represented, std::vector<std::string>{"object-inner"});
    EXPECT_FALSE(Application::shared().currentEvent().has_value()); // only while the action runs
    EXPECT_EQ(runtime::currentMode(), "");
}

TEST_F(MenuTrackingTest, PicksThatReachNothingSelectableDismissTheMenu) {
    struct Case {
        const char* name;
        std::vector<std::string> path;
        std::function<void(Menu&)> prepare;
        bool picked;
    };
    std::vector<Case> cases = {
        {"top-level item", {"two"}, nullptr, true},
        {"empty path dismisses", {}, nullptr, false},
        {"unknown title", {"four"}, nullptr, false},
        {"submenu header alone", {"More"}, nullptr, false},
        {"hidden item", {"one"}, [](Menu& m) { m.itemWithTitle("one")->isHidden = true; }, false},
        {"disabled item without auto-enabling",
         {"one"},
         [](Menu& m) {
             m.autoenablesItems = false;
             m.itemWithTitle("one")->isEnabled = false;
         },
         false},
        {"target that does not answer is auto-disabled",
         {"three"},
         [](Menu& m) { m.itemWithTitle("three")->action = "nobodyAnswers:"; },
         false},
        {"auto-enabling re-enables an answered item",
         {"one"},
         [](Menu& m) { m.itemWithTitle("one")->isEnabled = false; },
         true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = std::make_shared<Recorder>();
        for (auto s : {"one:", "two:", "three:", "inner:"})
            target->answer(s);
        auto menu = threeItemsAndSubmenu(target);
        if (c.prepare) c.prepare(*menu);
        UISimulator::scriptMenuPick({c.path, 0.1, nullptr});
        EXPECT_EQ(menu->popUp(nullptr, {}), c.picked);
        size_t actions = size_t(std::count_if(target->calls.begin(), target->calls.end(),
                                              [](auto& s) { return s.back() == ':'; }));
        EXPECT_EQ(actions, c.picked ? 1u : 0u);
        EXPECT_EQ(target->calls.back().rfind("didClose", 0) == 0, !c.picked);
    }
}

TEST_F(MenuTrackingTest, UnscriptedMenuIsDismissedAndLogged) {
    auto target = std::make_shared<Recorder>();
    auto menu = threeItemsAndSubmenu(target);
    EXPECT_FALSE(menu->popUp(nullptr, {}));
    ASSERT_EQ(UISimulator::menuLog().size(), 1u);
    EXPECT_FALSE(UISimulator::menuLog()[0].picked);
    EXPECT_EQ(UISimulator::menuLog()[0].itemTitles,
              (std::vector<std::string>{"one", "two", "three", "More"}));
}

TEST_F(MenuTrackingTest, CopyIsDeepAndItemsMoveBetweenMenus) {
    auto target = std::make_shared<Recorder>();
    auto menu = threeItemsAndSubmenu(target);
    auto copy = menu->copy();
    copy->itemWithTitle("More")->submenu()->itemAt(0)->title = "changed";
    EXPECT_EQ(menu->itemWithTitle("More")->submenu()->itemAt(0)->title, "inner");
    EXPECT_EQ(std::any_cast<std::string>(copy->itemAt(0)->representedObject), "object-one");
    auto other = Menu::make("other");
    other->addItem(menu->itemAt(0));
    EXPECT_EQ(menu->numberOfItems(), 3u);
    EXPECT_EQ(other->itemAt(0)->menu(), other.get());
    EXPECT_EQ(copy->itemWithTitle("More")->submenu()->supermenu(), copy.get());
}

class TargetActionTest : public UiTest {};

TEST_F(TargetActionTest, DispatcherFindsTheFirstResponderThatAnswers) {
    struct AppDelegate : Responder, ApplicationDelegate {};
    auto delegate = std::make_shared<AppDelegate>();
    Application::shared().setDelegate(delegate);
    auto window = std::make_shared<Window>(Rect{0, 0, 200, 100}, StyleMask::titled);
    auto field = TextField::textFieldWithString("x");
    window->contentView()->addSubview(field);
    window->makeKeyAndOrderFront();
    ASSERT_TRUE(window->makeFirstResponder(field.get()));
    auto explicitTarget = std::make_shared<Responder>();

    struct Case {
        const char* name;
        bool explicitAnswers, explicitGiven, fieldAnswers, windowAnswers, delegateAnswers;
        Responder* expected;
    };
    std::vector<Case> cases = {
        {"explicit target that answers", true, true, true, true, true, explicitTarget.get()},
        {"explicit target that does not answer", false, true, true, true, true, nullptr},
        {"first responder first", false, false, true, true, true, field.get()},
        {"then the window", false, false, false, true, true, window.get()},
        {"then the application delegate", false, false, false, false, true, delegate.get()},
        {"nobody", false, false, false, false, false, nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Responder* got = nullptr;
        auto setup = [&](Responder& r, bool answers) {
            if (answers)
                r.registerAction("act:", [&got, &r](Responder*) { got = &r; });
            else
                r.unregisterAction("act:");
        };
        setup(*explicitTarget, c.explicitAnswers);
        setup(*field, c.fieldAnswers);
        setup(*window, c.windowAnswers);
        setup(*delegate, c.delegateAnswers);
        bool sent = Application::shared().sendAction("act:", c.explicitGiven ? explicitTarget.get() : nullptr,
                                                     nullptr);
        EXPECT_EQ(sent, c.expected != nullptr);
        EXPECT_EQ(got, c.expected);
    }
}

class AlertTest : public UiTest {};

TEST_F(AlertTest, ScriptedSecondButtonReturns1001AndTheTypedTextIsReadBack) {
    auto alert = std::make_shared<Alert>();
    alert->messageText = "Name the snapshot";
    alert->addButton("Save");
    alert->addButton("Cancel");
    auto field = TextField::textFieldWithString("");
    alert->accessoryView = field;
    UISimulator::scriptAlertResponse(AlertResponse::press(1, "Desk setup"));

    EXPECT_EQ(alert->runModal(), ModalResponse::alertSecondButtonReturn);
    EXPECT_EQ(field->stringValue(), "Desk setup");
    ASSERT_EQ(UISimulator::alertLog().size(), 1u);
    const auto& rec = UISimulator::alertLog()[0];
    EXPECT_EQ(rec.messageText, "Name the snapshot");
    EXPECT_EQ(rec.buttonTitles, (std::vector<std::string>{"Save", "Cancel"}));
    EXPECT_EQ(rec.response, 1001);
    EXPECT_EQ(rec.accessoryText, "Desk setup");
    EXPECT_FALSE(alert->window()->isVisible());
}

// An accessory the program sized by its frame shows at that size, the panel widening for one
// wider than its 380-point column (with its 20-point margins); one laid out by constraints takes
// its fitting size.
TEST_F(AlertTest, TheAccessoryViewShowsAtTheSizeTheProgramGaveIt) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<View>(const std::shared_ptr<TextField>&)> accessory;
        Size fieldSize;
        double panelWidth;
    };
    const auto framed = [](double width) {
        return [width](const std::shared_ptr<TextField>& field) -> std::shared_ptr<View> {
            field->setFrame({0, 0, width, 24});
            return field;
        };
    };
    const std::vector<Case> cases = {
        {"a field 300 points wide", framed(300), {300, 24}, 420},
        {"a field wider than the panel", framed(600), {600, 24}, 640},
        {"a stack laid out by constraints",
         [](const std::shared_ptr<TextField>& field) -> std::shared_ptr<View> {
             return StackView::withViews({field});
         },
         {41, 22}, 420},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetSharedInstances();
        auto alert = std::make_shared<Alert>();
        alert->messageText = "Rename";
        auto field = TextField::textFieldWithString("Desk");
        alert->accessoryView = c.accessory(field);
        alert->runModal();
        alert->panel()->contentView()->layoutSubtreeIfNeeded();
        EXPECT_EQ(field->frame().width(), c.fieldSize.width);
        EXPECT_EQ(field->frame().height(), c.fieldSize.height);
        EXPECT_EQ(alert->panel()->frame().width(), c.panelWidth);
        // The whole field lies inside the panel.
        const Point end = field->convertPointToWindow({field->frame().width(), 0});
        EXPECT_LE(end.x, alert->panel()->frame().width());
    }
}

// An alert laid out as a desktop lays one out: 20 points around its parts; from the top the bold
// message, the informative text wrapped to the 380-point column (its own line breaks kept) and the
// accessory, 8 points apart; 20 points lower the buttons along the bottom at the right, the first
// rightmost, 12 points apart; the panel as high as that.
TEST_F(AlertTest, TheAlertLaysOutItsPartsAsADesktopAlert) {
    struct Case {
        const char* name;
        std::string informative;
        std::vector<std::string> buttons;
        bool withField;
        std::size_t informativeLines;
        double height;
    };
    const std::vector<Case> cases = {
        {"a sentence longer than the column",
         "Tilmora needs Accessibility access to move and resize the windows of other apps. Turn it on in System "
         "Settings > Privacy & Security > Accessibility.",
         {"Open System Settings", "Later"}, false, 3, 20 + 16 + 8 + 41 + 20 + 22 + 20},
        {"lines of its own", "Passed: 25\nFailed: 0", {"OK"}, false, 2, 20 + 16 + 8 + 28 + 20 + 22 + 20},
        {"a field below the texts", "Enter a new name:", {"Rename", "Cancel"}, true, 1,
         20 + 16 + 8 + 14 + 8 + 24 + 20 + 22 + 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetSharedInstances();
        auto alert = std::make_shared<Alert>();
        alert->messageText = "Accessibility Access Required";
        alert->informativeText = c.informative;
        for (const auto& title : c.buttons)
            alert->addButton(title);
        if (c.withField) {
            alert->accessoryView = TextField::textFieldWithString("Desk");
            alert->accessoryView->setFrame({0, 0, 300, 24});
        }
        alert->runModal();
        auto& panel = *alert->panel();
        panel.contentView()->layoutSubtreeIfNeeded();
        const Size size = panel.frame().size;
        EXPECT_EQ(size.width, 420);
        EXPECT_EQ(size.height, c.height);
        std::vector<Rect> column; // the message, the informative text and the accessory, from the top
        for (const auto& view : panel.contentView()->subviews()) {
            // Every part 20 points inside the panel.
            const Rect f = view->frame();
            EXPECT_TRUE((Rect{20, 20, size.width - 40, size.height - 40}).contains(f)) << f.description();
            if (dynamic_cast<Button*>(view.get())) continue;
            column.push_back(f);
            if (auto* text = dynamic_cast<TextField*>(view.get()); text && text->stringValue() == c.informative) {
                EXPECT_EQ(text->wrappedLines(f.width()).size(), c.informativeLines);
            }
        }
        const auto* message = dynamic_cast<TextField*>(panel.contentView()->subviews().front().get());
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->stringValue(), alert->messageText);
        EXPECT_TRUE(TextMetrics::drawsBold(message->font.weight));
        ASSERT_EQ(column.size(), c.withField ? 3u : 2u);
        EXPECT_EQ(column.front().maxY(), size.height - 20);
        for (std::size_t i = 1; i < column.size(); ++i)
            EXPECT_EQ(column[i].maxY(), column[i - 1].minY() - 8);
        EXPECT_EQ(column.back().minY(), 20 + 22 + 20);
        // The first button at the right edge, each next one to the left of the one before.
        double right = size.width - 20;
        for (const auto& button : alert->buttons()) {
            SCOPED_TRACE(button->title);
            EXPECT_EQ(button->frame().maxX(), right);
            EXPECT_EQ(button->frame().minY(), 20);
            right = button->frame().minX() - 12;
        }
    }
}

TEST_F(AlertTest, ResponsesMapToButtonCodes) {
    struct Case {
        const char* name;
        std::vector<std::string> buttons;
        std::optional<AlertResponse> response;
        long expected;
        bool scripted;
    };
    std::vector<Case> cases = {
        {"first", {"OK", "Cancel", "More"}, AlertResponse::press(0), 1000, true},
        {"third", {"OK", "Cancel", "More"}, AlertResponse::press(2), 1002, true},
        {"by title", {"OK", "Cancel", "More"}, AlertResponse::pressTitled("Cancel"), 1001, true},
        {"index out of range aborts", {"OK"}, AlertResponse::press(3), ModalResponse::abort, true},
        {"close aborts", {"OK", "Cancel"}, AlertResponse::close(), ModalResponse::abort, true},
        {"unscripted presses the default button", {"A", "B"}, std::nullopt, 1000, false},
        {"no buttons gets an OK button", {}, std::nullopt, 1000, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SharedInstances::resetAll();
        auto alert = std::make_shared<Alert>();
        alert->messageText = c.name;
        for (auto& b : c.buttons)
            alert->addButton(b);
        if (c.response) UISimulator::scriptAlertResponse(*c.response);
        EXPECT_EQ(alert->runModal(), c.expected);
        ASSERT_EQ(UISimulator::alertLog().size(), 1u);
        EXPECT_EQ(UISimulator::alertLog()[0].scripted, c.scripted);
        EXPECT_EQ(UISimulator::alertLog()[0].response, c.expected);
        if (c.buttons.empty()) {
            EXPECT_EQ(UISimulator::alertLog()[0].buttonTitles, std::vector<std::string>{"OK"});
        }
    }
}

TEST_F(AlertTest, SheetCompletionStopsTheWindowsModalSession) {
    // A sheet whose completion ends a modal run of its window, as the shortcut recorder does.
    auto parent = std::make_shared<Window>(Rect{0, 0, 400, 300}, StyleMask::titled);
    parent->makeKeyAndOrderFront();
    auto alert = std::make_shared<Alert>();
    alert->messageText = "Reserved";
    alert->addButton("ok");
    alert->addButton("force_use_shortcut");
    UISimulator::scriptAlertResponse(AlertResponse::press(1));
    std::optional<long> completed;
    alert->beginSheetModal(*parent, [&](long code) {
        completed = code;
        Application::shared().stopModal(code);
    });
    EXPECT_EQ(parent->attachedSheet(), alert->window());
    EXPECT_EQ(Application::shared().runModal(*parent), 1001);
    EXPECT_EQ(completed, 1001);
    EXPECT_EQ(parent->attachedSheet(), nullptr);
    EXPECT_TRUE(UISimulator::alertLog()[0].asSheet);
}

// A person answers while the responder waits: Return and Escape press the buttons whose key
// equivalents they are, with no Command held; a click presses a button; a sheet takes its
// parent's keys and clicks while its parent runs modally. What presses nothing closes the alert.
TEST_F(AlertTest, APersonAnswersWhileTheResponderWaits) {
    using platform::EventType;
    using platform::ModifierFlags;
    using platform::NSEvent;
    const auto key = [](std::string characters, ModifierFlags flags = {}) {
        return [=](Alert&) {
            Application::shared().sendEvent(
                NSEvent::keyEvent(EventType::keyDown, {}, flags, 0, 0, characters, characters, false, 0));
        };
    };
    const auto clickOn = [](std::string title) {
        return [=](Alert& alert) {
            alert.panel()->contentView()->layoutSubtreeIfNeeded();
            for (const auto& button : alert.buttons()) {
                if (button->title != title) continue;
                const auto inWindow =
                    button->convertPointToWindow({button->frame().width() / 2, button->frame().height() / 2});
                const auto origin = alert.panel()->frame().origin;
                const platform::CGPoint at{origin.x + inWindow.x, origin.y + inWindow.y};
                for (auto type : {EventType::leftMouseDown, EventType::leftMouseUp})
                    Application::shared().sendEvent(NSEvent::mouseEvent(type, at, {}, 0, 0, 1));
            }
        };
    };
    // A drag by the alert's top, then a click on a button.
    const auto dragTopThenClick = [clickOn](std::string title) {
        return [=](Alert& alert) {
            const auto f = alert.panel()->frame();
            const platform::CGPoint top{f.midX(), f.maxY() - 5}, away{f.midX() - 100, f.maxY() - 200};
            Application::shared().sendEvent(NSEvent::mouseEvent(EventType::leftMouseDown, top, {}, 0, 0, 1));
            Application::shared().sendEvent(NSEvent::mouseEvent(EventType::leftMouseDragged, away, {}, 0, 0, 1));
            Application::shared().sendEvent(NSEvent::mouseEvent(EventType::leftMouseUp, away, {}, 0, 0, 1));
            clickOn(title)(alert);
        };
    };
    struct Case {
        const char* name;
        bool sheet;
        const char* second; // the second button's title
        std::function<void(Alert&)> act;
        long expected;
    };
    const std::vector<Case> cases = {
        {"Return", false, "Cancel", key("\r"), ModalResponse::alertFirstButtonReturn},
        {"Escape", false, "Cancel", key("\x1b"), ModalResponse::alertSecondButtonReturn},
        {"Escape without a Cancel button", false, "Later", key("\x1b"), ModalResponse::abort},
        {"Command-Return", false, "Cancel", key("\r", ModifierFlags::command), ModalResponse::abort},
        {"a click on a button", false, "Later", clickOn("Later"), ModalResponse::alertSecondButtonReturn},
        {"Return on a sheet", true, "Cancel", key("\r"), ModalResponse::alertFirstButtonReturn},
        {"a click on a sheet's button", true, "Later", clickOn("Later"),
         ModalResponse::alertSecondButtonReturn},
        {"a drag by a sheet's top, then a click", true, "Later", dragTopThenClick("Later"),
         ModalResponse::alertSecondButtonReturn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetSharedInstances();
        Application::shared().run(); // the program's windows reach the window server, which hit-tests clicks
        UISimulator::setAlertResponder([&c](const Alert& shown) {
            c.act(const_cast<Alert&>(shown));
            return AlertResponse::answered();
        });
        auto alert = std::make_shared<Alert>();
        alert->messageText = c.name;
        alert->addButton("Save");
        alert->addButton(c.second);
        if (!c.sheet) {
            EXPECT_EQ(alert->runModal(), c.expected);
            continue;
        }
        auto parent = std::make_shared<Window>(Rect{100, 100, 600, 400}, StyleMask::titled);
        parent->makeKeyAndOrderFront();
        alert->beginSheetModal(*parent, [](long code) { Application::shared().stopModal(code); });
        EXPECT_EQ(Application::shared().runModal(*parent), c.expected);
        // The sheet hung from the top of its parent's content, centred across it, and stayed there.
        EXPECT_EQ(alert->panel()->frame().origin.x, 100 + 300 - alert->panel()->frame().width() / 2);
        EXPECT_EQ(alert->panel()->frame().maxY(), 500);
    }
}

TEST_F(AlertTest, ModalWindowNobodyAnswersIsAbortedInsteadOfHanging) {
    auto w = std::make_shared<Window>(Rect{0, 0, 100, 100}, StyleMask::titled);
    EXPECT_EQ(Application::shared().runModal(*w), ModalResponse::abort);
    EXPECT_EQ(Application::shared().modalWindow(), nullptr);
}

TEST_F(MenuTrackingTest, CurrentModeIsTheMainRunLoopsWhoeverRunsIt) {
    const std::vector<std::pair<platform::RunLoopMode, std::string>> cases = {
        {platform::RunLoopMode::defaultMode, runtime::defaultMode},
        {platform::RunLoopMode::eventTracking, runtime::eventTrackingMode},
        {platform::RunLoopMode::modalPanel, runtime::modalPanelMode},
    };
    for (const auto& [mode, name] : cases) {
        SCOPED_TRACE(name);
        std::string seen = "not run";
        platform::DispatchQueue::main().async([&] { seen = runtime::currentMode(); });
        platform::RunLoop::main().runFor(mode, 0.01); // not through the toolkit's runtime
        EXPECT_EQ(seen, name);
        EXPECT_EQ(runtime::currentMode(), "");
    }
}
