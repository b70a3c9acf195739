#include "UiTestFixture.hpp"

#include "platform/control/SimInput.hpp"
#include "platform/input/NSEvent.hpp"

#include "platform/control/ViewDriver.hpp"
#include "platform/ui/Panel.hpp"
#include "platform/ui/PopUpButton.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/StatusItem.hpp"
#include "platform/ui/declarative/Representable.hpp"
#include "support/ShownWindow.hpp"

#include <functional>
#include <string>
#include <vector>

namespace dv = platform::ui::declarative;
using namespace platform::ui;

namespace pointerdriver {

/// Wraps a control made beforehand.
template <class Control>
struct Wrapped : dv::Representable<Control> {
    std::shared_ptr<Control> control;
    explicit Wrapped(std::shared_ptr<Control> c)
        : control(std::move(c)) {}
    std::shared_ptr<Control> makeNSView(dv::RepresentableContext&) override { return control; }
    void updateNSView(Control&, dv::RepresentableContext&) override {}
};

/// Notes what the controls and elements did.
struct Seen : Responder {
    std::vector<std::string> log;
    Seen() {
        registerAction("lang:", [this](Responder* s) {
            log.push_back(static_cast<PopUpButton*>(s)->titleOfSelectedItem());
        });
        registerAction("gap:", [this](Responder* s) {
            log.push_back("gap " + std::to_string(int(static_cast<Slider*>(s)->doubleValue())));
        });
    }
};

/// A picker, a wrapped pop-up, a wrapped continuous slider over 0 to 20 and a row with a context menu.
struct Form : dv::Component<Form> {
    Seen* seen;
    std::shared_ptr<PopUpButton> popUp;
    std::shared_ptr<Slider> slider;
    std::string rule = "a";
    explicit Form(Seen* s)
        : seen(s)
        , popUp(std::make_shared<PopUpButton>(Rect{0, 0, 140, 22}))
        , slider(Slider::make(10, 0, 20, nullptr, "gap:")) {
        popUp->addItems({"English", "Deutsch"});
        popUp->setTarget(std::static_pointer_cast<Responder>(seen->shared_from_this()));
        popUp->action = "lang:";
        slider->setTarget(std::static_pointer_cast<Responder>(seen->shared_from_this()));
        slider->isContinuous = true;
    }
    dv::Element body() override {
        auto* s = seen;
        return dv::VStack(
            dv::Alignment::leading, 8,
            {dv::Picker("Rule",
                        dv::Binding<std::string>([this] { return rule; },
                                                 [this, s](const std::string& v) {
                                                     rule = v;
                                                     s->log.push_back("rule " + v);
                                                 }),
                        {{"Centre", "a"}, {"Overlap", "b"}})
                 .id("rule"),
             dv::representable<Wrapped<PopUpButton>>(popUp).id("lang"),
             dv::representable<Wrapped<Slider>>(slider).frame(120, 21).id("gap"),
             dv::Text("row").contextMenu({{"Delete", [s] { s->log.push_back("delete"); }}}).id("row")});
    }
};

class PointerDriverTest : public UiTest {};

TEST_F(PointerDriverTest, TheVerbsThatOpenMenusOrDragReachOnlyAWindowThePointerReaches) {
    struct Verb {
        const char* name;
        std::function<bool(dv::ViewDriver&)> act;
        std::vector<std::string> done;
        std::vector<std::string> menu; // the items of the menu the verb opened, none without
    };
    const Verb verbs[] = {
        {"pick an option",
         [](dv::ViewDriver& d) { return d.pick("rule", "Overlap"); },
         {"rule b"},
         {"Centre", "Overlap"}},
        {"pick a pop-up item",
         [](dv::ViewDriver& d) { return d.pick("lang", "Deutsch"); },
         {"Deutsch"},
         {"English", "Deutsch"}},
        {"choose a context menu item",
         [](dv::ViewDriver& d) { return d.contextMenuItem("row", "Delete"); },
         {"delete"},
         {"Delete"}},
        {"slide the knob",
         [](dv::ViewDriver& d) {
             return d.slide("gap", {5, 15});
         },
         {"gap 5", "gap 15"},
         {}},
    };
    enum class Where { shown, covered, orderedOut, belowTheDisplay };
    for (const Where where : {Where::shown, Where::covered, Where::orderedOut, Where::belowTheDisplay})
        for (const Verb& verb : verbs) {
            SCOPED_TRACE(std::string(verb.name) + (where == Where::shown        ? ""
                                                   : where == Where::covered    ? ", covered"
                                                   : where == Where::orderedOut ? ", ordered out"
                                                                                : ", below the display"));
            UISimulator::clearMenuLog();
            auto seen = std::make_shared<Seen>();
            // Below the display the window server shows the window, but the pointer cannot go there.
            testsupport::ShownWindow shown(std::make_shared<Form>(seen.get()), Rect{0, 0, 300, 200},
                                           where == Where::belowTheDisplay ? CGPoint{100, -400}
                                                                           : CGPoint{100, 100});
            auto cover = std::make_shared<Panel>(Rect{50, 50, 400, 400}, StyleMask::nonactivatingPanel);
            cover->setLevel(WindowLevel::floating);
            if (where == Where::covered) cover->orderFrontRegardless();
            if (where == Where::orderedOut) shown.window().orderOut();
            dv::ViewDriver driver(shown.host());
            const bool reached = where == Where::shown;
            EXPECT_EQ(verb.act(driver), reached);
            EXPECT_EQ(seen->log, reached ? verb.done : std::vector<std::string>{});
            // The menu opened, and the item was chosen there, as a person chooses it.
            const auto& log = UISimulator::menuLog();
            ASSERT_EQ(log.size(), reached && !verb.menu.empty() ? 1u : 0u);
            if (!log.empty()) {
                EXPECT_EQ(log[0].itemTitles, verb.menu);
                EXPECT_TRUE(log[0].picked);
            }
        }
}

TEST_F(PointerDriverTest, AChoiceNoMenuTookIsNotLeftForTheNextMenu) {
    auto seen = std::make_shared<Seen>();
    auto form = std::make_shared<Form>(seen.get());
    // A view in front of the host inside its window takes the click on the pop-up: no menu opens.
    auto content = std::make_shared<View>(Rect{0, 0, 300, 200});
    auto host = std::make_shared<dv::HostingView>(form, Rect{0, 0, 300, 200});
    content->addSubview(host);
    content->addSubview(std::make_shared<View>(Rect{0, 0, 300, 200}));
    testsupport::ShownWindow shown(content);
    host->rebuildIfNeeded();
    EXPECT_FALSE(UISimulator::pickPopUpItem(*form->popUp, 1));
    EXPECT_TRUE(UISimulator::menuLog().empty());
    auto menu = Menu::make("Next");
    menu->addItem("Deutsch", "lang:", "");
    menu->popUp(nullptr, {200, 200});
    ASSERT_EQ(UISimulator::menuLog().size(), 1u);
    EXPECT_FALSE(UISimulator::menuLog()[0].picked) << "the next menu is nobody's to answer";
    EXPECT_TRUE(seen->log.empty());
}

TEST_F(PointerDriverTest, ADriversVerbGoesThroughTheLocalMonitorsAndMovesThePointerAMenuPressDoesNot) {
    auto seen = std::make_shared<Seen>();
    auto form = std::make_shared<Form>(seen.get());
    testsupport::ShownWindow shown(form, Rect{0, 0, 300, 200});
    auto item = StatusBar::system().statusItem(StatusItemLength::variable);
    std::vector<platform::EventType> monitored;
    const auto monitor = platform::NSEvent::addLocalMonitorForEvents(
        platform::EventTypeMask::of(platform::EventType::mouseMoved) |
            platform::EventTypeMask::of(platform::EventType::leftMouseDown) |
            platform::EventTypeMask::of(platform::EventType::leftMouseDragged) |
            platform::EventTypeMask::of(platform::EventType::leftMouseUp),
        [&monitored](const platform::NSEvent& event) {
            monitored.push_back(event.type);
            return std::optional<platform::NSEvent>(event);
        });
    dv::ViewDriver driver(shown.host());
    const CGPoint before{7, 9};
    // Where the knob's middle stands (global points).
    const auto knob = [&form, &shown] {
        const auto& slider = *form->slider;
        const Point at = slider.convertPointToWindow({slider.knobPosition(), slider.frame().height() / 2});
        return CGPoint{at.x + shown.window().frame().origin.x, at.y + shown.window().frame().origin.y};
    };
    struct Case {
        const char* name;
        std::function<bool()> act;
        std::vector<platform::EventType> monitored;
        std::function<CGPoint()> pointer; // where the pointer is left
    };
    const std::vector<Case> cases = {
        {"a slide: to the knob, pressed, dragged to the value and let go there",
         [&] { return driver.slide("gap", {15}); },
         {platform::EventType::mouseMoved, platform::EventType::leftMouseDown,
          platform::EventType::leftMouseDragged, platform::EventType::leftMouseUp},
         knob},
        {"the status item pressed as an accessibility client presses it",
         [&] { return UISimulator::clickStatusItem(*item); },
         {},
         [&] { return before; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SimInput::shared().moveMouse(before);
        monitored.clear();
        EXPECT_TRUE(c.act());
        EXPECT_EQ(monitored, c.monitored);
        EXPECT_NEAR(platform::NSEvent::mouseLocation().x, c.pointer().x, 1e-9);
        EXPECT_NEAR(platform::NSEvent::mouseLocation().y, c.pointer().y, 1e-9);
    }
    EXPECT_EQ(seen->log, std::vector<std::string>{"gap 15"});
    platform::NSEvent::removeMonitor(monitor);
}

} // namespace pointerdriver
