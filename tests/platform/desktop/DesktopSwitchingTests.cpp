#include "support/DesktopTest.hpp"
#include "support/ThreeDesktops.hpp"
#include "support/WorkspacePidRecorder.hpp"

#include "platform/control/SimInput.hpp"
#include "platform/desktop/CGEvent.hpp"
#include "platform/desktop/NSAppleScript.hpp"
#include "platform/desktop/NSWorkspace.hpp"
#include "platform/desktop/WindowList.hpp"
#include "platform/input/CarbonEvent.hpp"

#include <algorithm>
#include <functional>

using namespace platform;
using testsupport::ThreeDesktops;

namespace {

class DesktopSwitchingTest : public DesktopTest {
protected:
    SimInput& input() { return SimInput::shared(); }

    /// The active Desktop (1-based) of a display.
    int activeDesktop(std::uint32_t display) {
        const auto spaces = desk().spaces(display);
        const auto at = std::find(spaces.begin(), spaces.end(), desk().activeSpace(display));
        return at == spaces.end() ? 0 : int(at - spaces.begin()) + 1;
    }

    /// The titles of the windows that show, front to back.
    static std::vector<std::string> shownTitles() {
        std::vector<std::string> titles;
        const auto list = CGWindowListCopyWindowInfo(kCGWindowListOptionOnScreenOnly, kCGNullWindowID);
        if (!list) return titles;
        for (const auto& entry : *list) {
            const auto* name = lookup(*entry.asDictionary(), kCGWindowName);
            if (name && name->asString()) titles.push_back(*name->asString());
        }
        return titles;
    }
};

/// How a chord reaches the desktop.
enum class Via { keyboard, systemEvents, hidTap };

/// Presses `chord` as `via` sends it. System Events knows only Control and a key code.
void send(Via via, const KeyChord& chord) {
    switch (via) {
    case Via::keyboard:
        SimInput::shared().press(chord);
        return;
    case Via::systemEvents: {
        std::optional<CFDictionary> error;
        NSAppleScript::create("tell application \"System Events\"\n    key code " +
                              std::to_string(chord.keyCode) + " using {control down}\nend tell")
            ->executeAndReturnError(error);
        EXPECT_FALSE(error);
        return;
    }
    case Via::hidTap: {
        auto source = CGEventSourceCreate(CGEventSourceStateID::hidSystemState);
        for (const bool down : {true, false}) {
            auto event = CGEventCreateKeyboardEvent(source, chord.keyCode, down);
            CGEventFlags flags = 0;
            if (chord.modifiers.contains(ModifierFlags::control)) flags |= kCGEventFlagMaskControl;
            if (chord.modifiers.contains(ModifierFlags::option)) flags |= kCGEventFlagMaskAlternate;
            CGEventSetFlags(*event, flags);
            CGEventPost(CGEventTapLocation::hid, *event);
        }
        return;
    }
    }
}

} // namespace

// The system chords that switch Desktops act on the display under the pointer, whichever way the
// key press comes; every change posts the workspace's active-Space notification once, and a chord
// the window server takes goes no further.
TEST_F(DesktopSwitchingTest, TheSystemChordsSwitchTheDesktopOfTheDisplayUnderThePointer) {
    struct Row {
        const char* name;
        Via via;
        const char* chord;
        CGPoint pointer;
        int startOn1;            ///< Desktop of display 1 before the chord (display 2 shows 1)
        int after1, after2;      ///< active Desktops of displays 1 and 2 after it
        int notifications;       ///< active-Space notifications heard
        bool reachesApplication; ///< the key went on to the frontmost application
        std::function<void()> arrange = [] {};
    };
    const CGPoint on1{700, 450};
    const CGPoint on2 = ThreeDesktops::onDisplay2();
    const std::vector<Row> rows = {
        {"ctrl+2 on display 1", Via::keyboard, "ctrl+2", on1, 1, 2, 1, 1, false},
        {"ctrl+3 on display 1", Via::keyboard, "ctrl+3", on1, 2, 3, 1, 1, false},
        {"ctrl+1 back to Desktop 1", Via::keyboard, "ctrl+1", on1, 3, 1, 1, 1, false},
        {"ctrl+1 on the Desktop that shows", Via::keyboard, "ctrl+1", on1, 1, 1, 1, 0, false},
        {"ctrl+4 where display 1 has three", Via::keyboard, "ctrl+4", on1, 1, 1, 1, 0, true},
        {"ctrl+2 under the pointer on display 2", Via::keyboard, "ctrl+2", on2, 1, 1, 2, 1, false},
        {"ctrl+3 where display 2 has two", Via::keyboard, "ctrl+3", on2, 1, 1, 1, 0, true},
        {"ctrl+right from Desktop 1", Via::keyboard, "ctrl+right", on1, 1, 2, 1, 1, false},
        {"ctrl+right from the last Desktop", Via::keyboard, "ctrl+right", on1, 3, 3, 1, 0, false},
        {"ctrl+left from Desktop 3", Via::keyboard, "ctrl+left", on1, 3, 2, 1, 1, false},
        {"ctrl+left from the first Desktop", Via::keyboard, "ctrl+left", on1, 1, 1, 1, 0, false},
        {"ctrl+right on display 2", Via::keyboard, "ctrl+right", on2, 2, 2, 2, 1, false},
        {"ctrl+opt+2 is no system chord", Via::keyboard, "ctrl+opt+2", on1, 1, 1, 1, 0, true},
        {"ctrl+shift+right is no system chord", Via::keyboard, "ctrl+shift+right", on1, 1, 1, 1, 0, true},
        {"cmd+2 is no system chord", Via::keyboard, "cmd+2", on1, 1, 1, 1, 0, true},
        {"Switch to Desktop 2 switched off", Via::keyboard, "ctrl+2", on1, 1, 1, 1, 0, true,
         [] {
             using Action = SimInput::SystemAction;
             SimInput::shared().setSymbolicHotKeys(
                 {{true, 18, controlKey, Action::desktop, 1}, {false, 19, controlKey, Action::desktop, 2}});
         }},
        {"Move right a Space on another chord", Via::keyboard, "ctrl+opt+k", on1, 1, 2, 1, 1, false,
         [] {
             SimInput::shared().setSymbolicHotKeys(
                 {{true, 40, controlKey | optionKey, SimInput::SystemAction::nextSpace}});
         }},
        {"System Events: key code 19 with control", Via::systemEvents, "ctrl+2", on1, 1, 2, 1, 1, false},
        {"System Events under the pointer on display 2", Via::systemEvents, "ctrl+2", on2, 1, 1, 2, 1, false},
        {"System Events: key code 21 where display 1 has three", Via::systemEvents, "ctrl+4", on1, 1, 1, 1, 0,
         false},
        {"the HID tap: ctrl+3", Via::hidTap, "ctrl+3", on1, 1, 3, 1, 1, false},
        {"the HID tap: ctrl+left", Via::hidTap, "ctrl+left", on1, 2, 1, 1, 1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        resetSharedInstances();
        ThreeDesktops::build();
        std::vector<NSEvent> reached;
        input().setOtherApplicationReceiver([&](const NSEvent& e) {
            if (e.type == EventType::keyDown) reached.push_back(e);
        });
        row.arrange();
        desk().switchToDesktop(1, row.startOn1);
        input().moveMouse(row.pointer);
        testsupport::WorkspacePidRecorder heard(NSWorkspaceActiveSpaceDidChangeNotification);

        send(row.via, *KeyChord::parse(row.chord));
        EXPECT_EQ(activeDesktop(1), row.after1);
        EXPECT_EQ(activeDesktop(2), row.after2);
        EXPECT_EQ(heard.pids.size(), std::size_t(row.notifications));
        if (row.via == Via::keyboard) {
            EXPECT_EQ(!reached.empty(), row.reachesApplication);
        }
        input().setOtherApplicationReceiver(nullptr);
    }
}

// A switch shows the windows of the new Desktop only: they take the clicks, the front goes to the
// application of its window, and switching back brings the first Desktop's window again.
TEST_F(DesktopSwitchingTest, TheWindowsOfTheActiveDesktopShowAndTakeTheClicks) {
    const auto desktops = ThreeDesktops::build();
    input().moveMouse({700, 450});
    struct Step {
        const char* chord;
        const char* shown;
        pid_t ThreeDesktops::*front;
    };
    const std::vector<Step> steps = {
        {nullptr, "One", &ThreeDesktops::one},          {"ctrl+2", "Two", &ThreeDesktops::two},
        {"ctrl+right", "Three", &ThreeDesktops::three}, {"ctrl+left", "Two", &ThreeDesktops::two},
        {"ctrl+left", "One", &ThreeDesktops::one},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.chord ? step.chord : "before");
        if (step.chord) input().press(*KeyChord::parse(step.chord));
        EXPECT_EQ(shownTitles(), std::vector<std::string>{step.shown});
        const auto hit = desk().windowAt(ThreeDesktops::titleBar());
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->title, step.shown);
        EXPECT_EQ(desk().frontmost(), desktops.*step.front);
    }

    // On Desktop 2, a title-bar drag moves its window; the windows of the other Desktops stay.
    input().press(*KeyChord::parse("ctrl+2"));
    input().moveMouse(ThreeDesktops::titleBar());
    input().mouseDown();
    input().moveMouse({ThreeDesktops::titleBar().x + 100, ThreeDesktops::titleBar().y - 50});
    input().mouseUp();
    EXPECT_EQ(desk().frontmost(), desktops.two);
    const CGRect moved{300, 150, 600, 400};
    EXPECT_EQ(desk().windowsOf(desktops.two).at(0).frame, moved);
    EXPECT_EQ(desk().windowsOf(desktops.one).at(0).frame, ThreeDesktops::windowFrame());
    EXPECT_EQ(desk().windowsOf(desktops.three).at(0).frame, ThreeDesktops::windowFrame());
}
