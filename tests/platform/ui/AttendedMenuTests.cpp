#include "UiTestFixture.hpp"

#include "platform/ui/Application.hpp"
#include "platform/ui/Menu.hpp"
#include "platform/ui/MenuLayout.hpp"
#include "platform/ui/MenuSession.hpp"
#include "platform/ui/MenuTracking.hpp"
#include "platform/ui/ModalAttendance.hpp"

#include <functional>
#include <string>
#include <vector>

using namespace platform::ui;
using platform::EventType;
using platform::ModifierFlags;
using platform::NSEvent;

namespace {

/// Records the actions it answers and the menus that open and close.
struct Recorder : Responder, MenuDelegate {
    std::vector<std::string> calls;
    void answer(const Selector& sel) {
        registerAction(sel, [this, sel](Responder*) { calls.push_back(sel); });
    }
    void menuWillOpen(Menu& m) override { calls.push_back("willOpen " + m.title); }
    void menuDidClose(Menu& m) override { calls.push_back("didClose " + m.title); }
};

/// "one", "two" [⌘T], a separator, "three" (disabled: nobody answers it), "More" ▸ "inner".
std::shared_ptr<Menu> sample(const std::shared_ptr<Recorder>& target) {
    auto menu = Menu::make("Top");
    for (auto name : {"one", "two", "three"}) {
        if (std::string(name) == "three") menu->addItem(MenuItem::separatorItem());
        menu->addItem(name, std::string(name) + ":", "")->setTarget(target);
    }
    menu->itemWithTitle("two")->keyEquivalent = "t";
    auto sub = Menu::make("More");
    sub->addItem("inner", "inner:", "")->setTarget(target);
    sub->setDelegate(target);
    menu->addItem("More", "", "")->setSubmenu(sub);
    menu->setDelegate(target);
    return menu;
}

/// The middle of the open item titled `title` (global points).
Point middleOf(const std::string& title) {
    for (const auto& open : MenuSession::shared().levels())
        for (std::size_t i = 0; i < open->menu()->numberOfItems(); ++i)
            if (open->menu()->itemAt(i)->title == title) {
                const Rect& f = open->layout().itemFrames[i];
                return {f.midX(), f.midY()};
            }
    ADD_FAILURE() << "no open item " << title;
    return {};
}

void mouse(EventType type, Point at) {
    Application::shared().sendEvent(NSEvent::mouseEvent(type, at, {}, 0, 0, 1));
}
using PersonStep = std::function<void()>;
PersonStep moveTo(const std::string& title) {
    return [title] { mouse(EventType::mouseMoved, middleOf(title)); };
}
PersonStep clickOn(const std::string& title) {
    return [title] {
        const Point at = middleOf(title);
        mouse(EventType::mouseMoved, at);
        mouse(EventType::leftMouseDown, at);
        mouse(EventType::leftMouseUp, at);
    };
}
PersonStep press(std::uint16_t keyCode, const std::string& characters = "", ModifierFlags mods = {}) {
    return [=] {
        Application::shared().sendEvent(
            NSEvent::keyEvent(EventType::keyDown, {}, mods, 0, 0, characters, characters, false, keyCode));
    };
}
constexpr std::uint16_t kReturn = 36, kEscape = 53, kLeftArrow = 123, kRight = 124, kDown = 125, kUp = 126;

} // namespace

class AttendedMenuTest : public UiTest {};

TEST_F(AttendedMenuTest, AnAttendedMenuTakesThePointerAndTheKeysUntilAnItemIsChosen) {
    const struct Row {
        const char* name;
        std::vector<PersonStep> person;
        std::vector<std::string> calls; // after the top menu opened
    } rows[] = {
        {"a click on an item", {moveTo("one"), clickOn("two")}, {"didClose Top", "two:"}},
        {"a click on a disabled item does nothing", {clickOn("three"), press(kEscape)}, {"didClose Top"}},
        {"a press outside dismisses it", {[] { mouse(EventType::leftMouseDown, {5, 5}); }}, {"didClose Top"}},
        {"hovering opens the submenu, moving back closes it",
         {moveTo("More"), moveTo("one"), press(kEscape)},
         {"willOpen More", "didClose More", "didClose Top"}},
        {"a click in the submenu", {moveTo("More"), clickOn("inner")}, {"willOpen More", "didClose More", "didClose Top", "inner:"}},
        {"the arrows skip the separator and the disabled item",
         {press(kDown), press(kDown), press(kDown), press(kUp), press(kReturn)},
         {"didClose Top", "two:"}},
        {"right opens the submenu at its first item, Return chooses it",
         {press(kUp), press(kRight), press(kReturn)},
         {"willOpen More", "didClose More", "didClose Top", "inner:"}},
        {"left closes the submenu again",
         {press(kUp), press(kRight), press(kLeftArrow), press(kUp), press(kReturn)},
         {"willOpen More", "didClose More", "didClose Top", "two:"}},
        {"a key equivalent chooses its item", {press(17, "t", ModifierFlags::command)}, {"didClose Top", "two:"}},
        {"another key does nothing", {press(17, "t"), press(7, "x", ModifierFlags::command), press(kEscape)},
         {"didClose Top"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto target = std::make_shared<Recorder>();
        for (auto s : {"one:", "two:", "inner:"})
            target->answer(s);
        auto menu = sample(target);
        ModalAttendance::shared().setAttendant([&row](const OpenModal& open) {
            EXPECT_EQ(open.kind, ModalKind::menu);
            // The open menu is a window at the pop-up-menu level and holds the one input grab.
            EXPECT_EQ(Application::shared().inputGrab(), &MenuSession::shared());
            const auto& level = *MenuSession::shared().levels().front();
            EXPECT_TRUE(level.isVisible());
            EXPECT_EQ(level.level(), WindowLevel::popUpMenu);
            EXPECT_EQ(level.frame(), level.layout().frame);
            for (const auto& step : row.person)
                if (open.isOpen()) step();
            return true;
        });
        const bool chosen = menu->popUp(nullptr, {100, 500});
        ModalAttendance::shared().setAttendant(nullptr);
        std::vector<std::string> expected{"willOpen Top"};
        expected.insert(expected.end(), row.calls.begin(), row.calls.end());
        EXPECT_EQ(target->calls, expected);
        EXPECT_EQ(chosen, row.calls.back().back() == ':');
        EXPECT_FALSE(MenuTracking::isTracking());
        EXPECT_EQ(Application::shared().inputGrab(), nullptr);
        for (const auto& window : Application::shared().windows())
            EXPECT_FALSE(dynamic_cast<MenuWindow*>(window.get()) && window->isVisible());
    }
}

TEST_F(AttendedMenuTest, AMenuIsLaidOutAsAStandardMenuAndKeptOnItsScreen) {
    auto target = std::make_shared<Recorder>();
    auto menu = sample(target);
    const double w = MenuLayout::width(*menu);
    const Rect screen{0, 0, 1440, 875};
    const struct Row {
        const char* name;
        Point topLeft;
        Rect frame;
    } rows[] = {
        {"where it is asked for", {100, 500}, {100, 500 - 109, w, 109}},
        {"moved left off the right edge", {1400, 500}, {1440 - w, 391, w, 109}},
        {"moved up off the bottom", {100, 50}, {100, 0, w, 109}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto layout = MenuLayout::at(*menu, row.topLeft, screen);
        EXPECT_EQ(layout.frame, row.frame);
        // 5 points of margin, 22 points a row, 11 the separator.
        EXPECT_EQ(layout.itemFrames[0], (Rect{row.frame.minX(), row.frame.maxY() - 27, w, 22}));
        EXPECT_EQ(layout.itemFrames[2].size.height, 11);
        EXPECT_EQ(layout.itemAt({row.frame.minX() + 1, row.frame.maxY() - 30}), 1);
        EXPECT_EQ(layout.itemAt({row.frame.minX() + 1, row.frame.maxY() - 2}), -1);
    }
    // A submenu opens beside its item, on the left where the right has no room.
    const auto right = MenuLayout::beside(*menu, {100, 391, w, 109}, {100, 402, w, 22}, screen);
    EXPECT_EQ(right.frame, (Rect{100 + w, 429 - 109, w, 109}));
    const auto left = MenuLayout::beside(*menu, {1440 - w, 391, w, 109}, {1440 - w, 402, w, 22}, screen);
    EXPECT_EQ(left.frame.maxX(), 1440 - w);
    // Taller than its screen, it takes the screen's height and scrolls no further than its last row.
    auto tall = sample(target);
    for (int i = 0; i < 60; ++i)
        tall->addItem("row " + std::to_string(i), "one:", "");
    auto layout = MenuLayout::at(*tall, {100, 875}, screen);
    EXPECT_EQ(layout.frame, (Rect{100, 0, layout.frame.size.width, 875}));
    EXPECT_EQ(layout.itemAt({110, 10}), 39);
    layout.scrollBy(10000);
    EXPECT_EQ(layout.itemFrames.back().minY(), 5);
    layout.scrollBy(-20000);
    EXPECT_EQ(layout.scrolled, 0);
}

// A submenu with no room on either side of its menu opens over the menu, on its screen: at the
// screen's edge on the side with more room.
TEST_F(AttendedMenuTest, ASubmenuWithNoRoomBesideItsMenuOpensOverItOnTheScreen) {
    auto target = std::make_shared<Recorder>();
    auto menu = sample(target);
    const double w = MenuLayout::width(*menu);
    const Rect screen{0, 0, 300, 175};
    const struct Row {
        const char* name;
        Rect parent;
        Rect screen;
        double x;
    } rows[] = {
        {"a menu wider than its screen", {0, 33, 330, 142}, screen, 0},
        {"more room on the left", {100, 33, 170, 142}, screen, 0},
        {"more room on the right", {30, 33, 170, 142}, screen, 300 - w},
        {"room on the left only", {200, 33, 100, 142}, screen, 200 - w},
        {"a screen narrower than the submenu", {0, 33, 100, 142}, {0, 0, 100, 175}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Rect item{row.parent.minX(), row.parent.maxY() - 27, row.parent.size.width, 22};
        const auto layout = MenuLayout::beside(*menu, row.parent, item, row.screen);
        EXPECT_EQ(layout.frame.minX(), row.x);
        EXPECT_EQ(layout.frame.size.width, w);
        EXPECT_GE(layout.frame.minY(), row.screen.minY());
        EXPECT_LE(layout.frame.maxY(), row.screen.maxY());
    }
}

TEST_F(AttendedMenuTest, WhatIsQueuedForAModalsKindAnswersItBeforeThePerson) {
    const struct Row {
        const char* name;
        ModalKind kind;
        std::function<void()> queue;
        Answerer answerer;
    } rows[] = {
        {"an alert: a queued answer", ModalKind::alert, [] { UISimulator::queueAnswer({}); },
         Answerer::queued},
        {"a modal window: a queued answer", ModalKind::window, [] { UISimulator::queueAnswer({}); },
         Answerer::queued},
        {"a menu: a queued pick", ModalKind::menu, [] { UISimulator::scriptMenuPick({}); }, Answerer::queued},
        {"a menu: the picker", ModalKind::menu,
         [] { UISimulator::setMenuPicker([](Menu&) { return MenuPick{}; }); }, Answerer::queued},
        {"a menu: an answer is not a pick", ModalKind::menu, [] { UISimulator::queueAnswer({}); },
         Answerer::person},
        {"an alert: a pick is not an answer", ModalKind::alert, [] { UISimulator::scriptMenuPick({}); },
         Answerer::person},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.queue();
        int attended = 0;
        ModalAttendance::shared().setAttendant([&attended](const OpenModal&) { return ++attended > 0; });
        EXPECT_EQ(ModalAttendance::shared().answer({row.kind, "", [] { return true; }, [] {}}), row.answerer);
        EXPECT_EQ(attended, row.answerer == Answerer::person ? 1 : 0);
        ModalAttendance::shared().setAttendant(nullptr);
        UISimulator::clearQueuedAnswers();
        UISimulator::cancelMenuPicks();
        UISimulator::setMenuPicker(nullptr);
    }
}
