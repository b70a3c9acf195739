#include "support/ProgramScriptTest.hpp"

#include "console/ProgramWindows.hpp"

#include "platform/control/SimDesktop.hpp"
#include "platform/desktop/NSGeometry.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

using tilmora::DesktopConsole;

namespace {

/// The program's windows worked by their title bars with the mouse, as a person does.
class TitleBarCommandTest : public ProgramScriptTest {
protected:
    /// The lines of a mouse click at `at` ("X Y").
    static std::string clickAt(const std::string& at) {
        return "mouse move " + at + "\nmouse down\nmouse up\n";
    }
    /// Whether `ui windows` lists the window titled `title` with `rest` after its title, the marks
    /// of the key and the main window aside.
    bool lists(DesktopConsole& console, const std::string& title, const std::string& rest) {
        listing = more(console, "ui windows\n");
        const std::string unmarked = std::regex_replace(listing, std::regex(" key main"), "");
        return unmarked.find("\"" + title + "\" " + rest + "\n") != std::string::npos;
    }
    std::string listing;
};

// A refused click moves nothing: the pointer stays where it was, so a title-bar press held there
// drags nothing.
TEST_F(TitleBarCommandTest, ARefusedClickLeavesThePointerWhereItWas) {
    for (const std::string refused : {"with fn", "with bogus", "middle", "right right"}) {
        SCOPED_TRACE(refused);
        resetSharedInstances();
        run("desktop default\nprogram launch\nmouse move 400 770\nmouse down\nmouse click 900 300 " + refused +
            "\nexpect pointer 400 770\nexpect window com.apple.TextEdit \"Untitled\" frame 120 180 800 600\n");
        EXPECT_NE(transcript().find("> mouse click 900 300 " + refused + "\nerror: line 5: "), std::string::npos)
            << transcript();
        EXPECT_EQ(transcript().find("expect failed"), std::string::npos) << transcript();
    }
}

TEST_F(TitleBarCommandTest, ACloseButtonHidesTheWindowWhichItsMenuItemShowsAgainWithItsState) {
    struct Case {
        const char* name;
        const char* title;
        const char* show;
        const char* edit;
        const char* close;
        const char* closed;
        const char* shown;
        /// What `ui show` prints once it is shown again; "" for all it printed before the close.
        const char* kept;
    };
    const std::string editor = "Layout Editor – Built-in Retina Display";
    const std::vector<Case> cases = {
        {"Tilmora Snapshots", "Tilmora Snapshots", "menu pick \"Show Snapshot Manager\"\n",
         "mouse move 659.5 682.5\nmouse down\nmouse up\ntype \"Desk\"\n", "239.5 724",
         "frame 220.0 109.5 1000.0 628.0 level 0 hidden", "frame 220.0 109.5 1000.0 628.0 level 0 visible",
         ""},
        {"Preferences", "Preferences", "menu pick \"Preferences…\"\n",
         "mouse move 720 450\nmouse scroll 300\n", "189.5 852.5",
         "frame 170.0 18.0 1100.0 848.0 level 0 hidden", "frame 170.0 18.0 1100.0 848.0 level 0 visible", ""},
        {"Tilmora Help", "Tilmora Help", "menu pick \"Help\"\nwait 1\n",
         "mouse move 720 450\nmouse scroll 300\n", "379.5 779.5",
         "frame 360.0 165.0 720.0 628.0 level 3 hidden", "frame 360.0 165.0 720.0 628.0 level 3 visible", ""},
        {"preset editor", editor.c_str(), "menu pick \"Layout Editor…\"\n",
         "ui click \"preset editor\" \"New Tile\"\n", "189.5 784",
         "frame 170.0 77.5 1100.0 720.0 level 0 hidden named \"preset editor\"",
         "frame 170.0 49.5 1100.0 748.0 level 0 visible named \"preset editor\"", "value=\"New Tile\""},
        {"layout editor", editor.c_str(), "ui action \"openLayoutEditor:\"\n",
         "ui click \"layout editor\" \"Split Vertical\"\n", "379.5 765.5",
         "frame 360.0 191.0 720.0 588.0 level 0 hidden named \"layout editor\"",
         "frame 360.0 191.0 720.0 588.0 level 0 visible named \"layout editor\"", ""},
    };
    DesktopConsole console(out);
    more(console, "desktop default\nprogram launch\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shows = "ui show \"" + std::string(c.name) + "\"\n";
        EXPECT_EQ(more(console, "expect frontmost com.apple.TextEdit\n").find("failed"), std::string::npos);
        more(console, std::string(c.show) + c.edit);
        const std::string before = more(console, shows);
        more(console, clickAt(c.close));
        EXPECT_TRUE(lists(console, c.title, c.closed)) << listing;
        const std::string hidden = more(console, "expect ui \"" + std::string(c.name) + "\" hidden\n");
        EXPECT_EQ(hidden.find("failed"), std::string::npos) << hidden;
        more(console, c.show);
        EXPECT_TRUE(lists(console, c.title, c.shown)) << listing;
        const std::string after = more(console, shows);
        if (*c.kept)
            EXPECT_NE(after.find(c.kept), std::string::npos) << after;
        else
            EXPECT_EQ(after, before);
        // The next window opens with another application in front, as this one did.
        more(console, clickAt(c.close) + "app focus com.apple.TextEdit\n");
    }
    EXPECT_EQ(more(console, "expect program running\n").find("failed"), std::string::npos);
    EXPECT_EQ(console.exitStatus(), DesktopConsole::exitOk) << out.str();
}

TEST_F(TitleBarCommandTest, MinimizeZoomATitleBarDragAndTheCornerWorkAsTheStyleMaskSaysAndNeverSnap) {
    struct Case {
        const char* name;
        const char* lines;
        const char* title;
        const char* listed;
    };
    const char* const help = "Tilmora Help";
    const char* const manager = "Tilmora Snapshots";
    const char* const editor = "Layout Editor – Built-in Retina Display";
    const std::vector<Case> cases = {
        {"the help panel's minimize does nothing",
         "menu pick \"Help\"\nwait 1\nmouse move 399.5 779.5\nmouse down\n"
         "mouse up\n",
         help, "frame 360.0 165.0 720.0 628.0 level 3 visible"},
        {"its zoom fills the visible frame", "mouse move 419.5 779.5\nmouse down\nmouse up\n", help,
         "frame 0.0 0.0 1440.0 875.0 level 3 visible"},
        {"and zoomed again, it is back", "mouse move 59.5 861.5\nmouse down\nmouse up\n", help,
         "frame 360.0 165.0 720.0 628.0 level 3 visible"},
        {"moved and closed, its menu item shows it centred",
         "drag 700 785 to 600 700\nmouse move 280 694.5\nmouse down\nmouse up\nmenu pick \"Help\"\n", help,
         "frame 360.0 165.0 720.0 628.0 level 3 visible"},
        {"the snapshot manager's zoom does nothing",
         "mouse move 379.5 779.5\nmouse down\nmouse up\nmenu pick \"Show Snapshot Manager\"\n"
         "mouse move 279.5 724\nmouse down\nmouse up\n",
         manager, "frame 220.0 109.5 1000.0 628.0 level 0 visible"},
        {"a drag of its title bar with the mouse moves it",
         "mouse move 700 724\nmouse down\nmouse move 650 700\nmouse move 600 650\nmouse up\n", manager,
         "frame 120.0 35.5 1000.0 628.0 level 0 visible"},
        {"its minimize puts it in the Dock", "mouse move 160 649.5\nmouse down\nmouse up\n", manager,
         "frame 120.0 35.5 1000.0 628.0 level 0 hidden minimized"},
        {"and its menu item brings it back, 1000 x 600 in the middle and as high as its content needs",
         "menu pick \"Show Snapshot Manager\"\n", manager, "frame 220.0 109.5 1000.0 628.0 level 0 visible"},
        {"the console's drag of the preferences' title bar moves it",
         "mouse move 239.5 724\nmouse down\nmouse up\nmenu pick \"Preferences…\"\ndrag 720 852 to 680 852\n",
         "Preferences", "frame 130.0 18.0 1100.0 848.0 level 0 visible"},
        {"minimized, it comes back where it was",
         "mouse move 169.5 852.5\nmouse down\nmouse up\nmenu pick \"Preferences…\"\n", "Preferences",
         "frame 130.0 18.0 1100.0 848.0 level 0 visible"},
        {"a drag of the layout editor's corner stops at the least size its content needs",
         "mouse move 149.5 852.5\nmouse down\nmouse up\nui action \"openLayoutEditor:\"\n"
         "mouse move 1079 192\nmouse down\nmouse move 1000 300\nmouse move 900 500\nmouse up\n",
         editor, "frame 360.0 198.0 700.0 581.0 level 0 visible named \"layout editor\""},
        {"and its menu item shows it at its content size again", "ui action \"openLayoutEditor:\"\n", editor,
         "frame 360.0 191.0 720.0 588.0 level 0 visible named \"layout editor\""},
    };
    DesktopConsole console(out);
    more(console, "desktop default\nprogram launch\nmenu pick \"Right Half\"\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        more(console, c.lines);
        EXPECT_TRUE(lists(console, c.title, c.listed)) << listing;
    }
    // None of it moved the other application's window, where a drag by its title bar would go.
    const std::string text =
        more(console, "expect window com.apple.TextEdit \"Untitled\" frame 720 0 720 875\n");
    EXPECT_EQ(text.find("failed"), std::string::npos) << text;
    EXPECT_EQ(console.exitStatus(), DesktopConsole::exitOk) << text;
}

// A press ends when its window closes: what the pointer does after, the window shown again before
// the release, moves and writes nothing (a slider's knob, a title bar).
TEST_F(TitleBarCommandTest, APressEndsWhenItsWindowCloses) {
    struct Case {
        const char* name;
        const char* press;   // on the preferences, the button held after
        const char* release; // where the pointer goes before the release
        const char* check;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"a slider's knob",
         "ui scroll \"Preferences\" to \"prefs.gapsUniform\"\nmouse move 418.5 73.5\nmouse down\n"
         "mouse move 436 73.5\n",
         "mouse move 480 73.5\n", "defaults read WMGapSize\n", "WMGapSize = double 18.0\n"},
        {"the title bar", "mouse move 720 852\nmouse down\nmouse move 700 852\n", "mouse move 640 752\n",
         "ui windows\n", "\"Preferences\" frame 150.0 18.0 1100.0 848.0 level 0 visible key main\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetSharedInstances();
        tilmora::ProgramHost::shared().reset();
        DesktopConsole console(out);
        more(console, std::string("desktop default\nprogram launch\ndefaults write WMGapSize double 14\n"
                                  "menu pick \"Preferences…\"\n") +
                          c.press);
        // The program closes the window under the held press (the pointer's hand, holding the
        // button, cannot click its Close).
        tilmora::ProgramWindows::window("Preferences").close();
        more(console, std::string("menu pick \"Preferences…\"\n") + c.release + "mouse up\n");
        const std::string text = more(console, c.check);
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        EXPECT_EQ(console.exitStatus(), DesktopConsole::exitOk) << out.str();
    }
}

// A drag whose display goes away between the press and the release goes on from where the
// window server put the window and the pointer (the pointer at 1440 852 on the laptop): the
// pointer's jump moves nothing, so every window stays on the display left.
TEST_F(TitleBarCommandTest, ADragWhoseDisplayGoesAwayGoesOnFromWhereTheRemovalPutWindowAndPointer) {
    struct Case {
        const char* name;
        const char* setup;
        const char* pressAt;
    };
    const std::vector<Case> cases = {
        {"the preferences' title bar", "menu pick \"Preferences…\"\ndrag 720 852 to 3000 852\n", "3000 852"},
        {"another application's title bar", "window open com.apple.TextEdit \"Far\" 2600 200 800 600\n", "3000 786"},
    };
    const platform::CGRect laptop{0, 0, 1440, 900};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetSharedInstances();
        tilmora::ProgramHost::shared().reset();
        DesktopConsole console(out);
        const std::string text = more(console, std::string("desktop default\nprogram launch\n") + c.setup +
                                                   "mouse move " + c.pressAt +
                                                   "\nmouse down\nmouse move 2980 780\nscreen remove 2\n"
                                                   "mouse move 1400 800\nmouse up\n");
        EXPECT_EQ(console.exitStatus(), DesktopConsole::exitOk) << text;
        const auto windows = platform::SimDesktop::shared().allWindows();
        ASSERT_FALSE(windows.empty());
        for (const auto& window : windows) {
            SCOPED_TRACE(window.title);
            EXPECT_FALSE(laptop.intersection(window.frame).isEmpty()) << platform::NSStringFromRect(window.frame);
        }
    }
}

// A window of the program closed on a display that then goes away comes back on the main display
// when it shows again, as a minimized one does.
TEST_F(TitleBarCommandTest, AWindowClosedOnARemovedDisplayShowsAgainOnTheMainDisplay) {
    struct Case {
        const char* name;
        const char* hide; // the click on a title-bar button of the preferences at 1850 18
    };
    const std::vector<Case> cases = {
        {"closed", "mouse move 1870 852\nmouse down\nmouse up\n"},
        {"minimized", "mouse move 1890 852\nmouse down\nmouse up\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetSharedInstances();
        tilmora::ProgramHost::shared().reset();
        DesktopConsole console(out);
        more(console, std::string("desktop default\nprogram launch\nmenu pick \"Preferences…\"\n"
                                  "drag 720 852 to 2400 852\n") +
                          c.hide + "screen remove 2\nmenu pick \"Preferences…\"\n");
        EXPECT_TRUE(lists(console, "Preferences", "frame 340.0 0.0 1100.0 848.0 level 0 visible")) << listing;
        EXPECT_EQ(console.exitStatus(), DesktopConsole::exitOk) << out.str();
    }
}

TEST_F(TitleBarCommandTest, MouseClickPressesAndReleasesAndTheSecondaryClickPressesNoButton) {
    struct Case {
        const char* lines;
        const char* listed; ///< the snapshot manager's state afterwards
    };
    const char* const shown = "frame 220.0 109.5 1000.0 628.0 level 0 visible";
    const char* const closed = "frame 220.0 109.5 1000.0 628.0 level 0 hidden";
    const std::vector<Case> cases = {
        {"mouse click 239.5 724\n", closed},
        {"mouse move 239.5 724\nmouse click\n", closed},
        {"mouse click 239.5 724 with shift\n", closed},
        {"mouse click 239.5 724 right\n", shown},
        {"mouse click 239.5 724 with ctrl\n", shown},
        {"mouse move 239.5 724\nmouse down right\nmouse up right\n", shown},
        {"mouse move 239.5 724\nmouse down with ctrl\nmouse up\n", shown},
    };
    DesktopConsole console(out);
    more(console, "desktop default\nprogram launch\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        more(console, "menu pick \"Show Snapshot Manager\"\nmouse move 0 0\n");
        const std::string text = more(console, c.lines);
        EXPECT_EQ(text.find("error"), std::string::npos) << text;
        EXPECT_TRUE(lists(console, "Tilmora Snapshots", c.listed)) << listing;
    }
    EXPECT_EQ(console.exitStatus(), DesktopConsole::exitOk) << out.str();
}

TEST_F(TitleBarCommandTest, ClicksOnAnotherApplicationsTitleBarButtonsActOnItsWindow) {
    struct Case {
        const char* lines;
        const char* expected; ///< an expectation that holds afterwards
    };
    // TextEdit's "Untitled" at 120 180 800 600: its buttons are centred at y 766.
    const std::vector<Case> cases = {
        {"mouse click 180 766\n", "window com.apple.TextEdit \"Untitled\" frame 0 0 1440 875"},
        {"mouse click 60 861\n", "window com.apple.TextEdit \"Untitled\" frame 120 180 800 600"},
        {"mouse click 180 766 right\n", "window com.apple.TextEdit \"Untitled\" frame 120 180 800 600"},
        {"mouse move 160 766\nmouse down\nmouse move 300 700\nmouse up\n",
         "window com.apple.TextEdit \"Untitled\" frame 120 180 800 600"},
        {"mouse click 160 766\n", "window com.apple.TextEdit \"Untitled\" minimized"},
        {"window open com.apple.TextEdit \"Notes\" 120 180 800 600\nmouse click 140 766\n",
         "window com.apple.TextEdit \"Notes\" missing"},
    };
    DesktopConsole console(out);
    more(console, "desktop default\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        more(console, c.lines);
        const std::string text = more(console, "expect " + std::string(c.expected) + "\n");
        EXPECT_EQ(text.find("failed"), std::string::npos) << text;
    }
    EXPECT_EQ(console.exitStatus(), DesktopConsole::exitOk) << out.str();
}

// `app focus` clicks the application's Dock icon: when all its windows are minimized, the one
// minimized last comes back where it was. TextEdit's "Untitled" at 120 180 800 600 (minimize at
// 160 766) and "Notes" at 300 100 600 400 (minimize at 340 486).
TEST_F(TitleBarCommandTest, AppFocusBringsBackTheWindowMinimizedLastWhenAllAreMinimized) {
    struct Case {
        const char* name;
        std::string lines;
        std::vector<std::string> listed; ///< lines `show windows` prints afterwards
    };
    const std::string notes = "window open com.apple.TextEdit \"Notes\" 300 100 600 400\n";
    const std::string untitledShown = "\"Untitled\" frame 120.0 180.0 800.0 600.0 space 1\n";
    const std::string untitledMinimized = "\"Untitled\" frame 120.0 180.0 800.0 600.0 space 1 minimized\n";
    const std::string notesShown = "\"Notes\" frame 300.0 100.0 600.0 400.0 space 1\n";
    const std::string notesMinimized = "\"Notes\" frame 300.0 100.0 600.0 400.0 space 1 minimized\n";
    const std::vector<Case> cases = {
        {"its one window", "mouse click 160 766\n", {untitledShown}},
        {"the last of two", notes + "mouse click 160 766\nmouse click 340 486\n",
         {notesShown, untitledMinimized}},
        {"the last of two, though behind", notes + "mouse click 340 486\nmouse click 160 766\n",
         {untitledShown, notesMinimized}},
        {"none while one shows", notes + "mouse click 160 766\n", {notesShown, untitledMinimized}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetSharedInstances();
        DesktopConsole console(out);
        more(console, "desktop default\n" + c.lines + "app focus com.apple.TextEdit\n");
        const std::string text = more(console, "show windows\nexpect frontmost com.apple.TextEdit\n");
        for (const auto& line : c.listed)
            EXPECT_NE(text.find(line), std::string::npos) << text;
        EXPECT_EQ(console.exitStatus(), DesktopConsole::exitOk) << out.str();
    }
}

// A title-bar drag keeps the title bar below the menu bar of the display the pointer ends on: the
// window stops there, the pointer goes on. The laptop's visible frame ends at y 875, the external
// display's (right of it) at 1055.
TEST_F(TitleBarCommandTest, ATitleBarDragStopsBelowTheMenuBarOfTheDisplayThePointerIsOn) {
    struct Case {
        const char* name;
        const char* lines;
        const char* expected; ///< expectations that hold afterwards
    };
    const std::vector<Case> cases = {
        {"the preferences",
         "desktop default\nprogram launch\nmenu pick \"Preferences…\"\ndrag 500 852 to 500 591\n"
         "drag 500 591.2 to 500 1000\n",
         "ui \"Preferences\" frame 170 27 1100 848\nexpect pointer 500 900\n"},
        {"another application's window", "desktop default\ndrag 500 766 to 500 1000\n",
         "window com.apple.TextEdit \"Untitled\" frame 120 275 800 600\nexpect pointer 500 900\n"},
        {"the preferences, held up there and brought back down, under the pointer again",
         "desktop default\nprogram launch\nmenu pick \"Preferences…\"\ndrag 500 852 to 500 591\n"
         "mouse move 500 591.2\nmouse down\nmouse move 500 1000\nmouse move 500 800\nmouse up\n",
         "ui \"Preferences\" frame 170 -34.2 1100 848\n"},
        {"another application's window, brought back down",
         "desktop default\nmouse move 500 766\nmouse down\nmouse move 500 1000\nmouse move 500 800\nmouse up\n",
         "window com.apple.TextEdit \"Untitled\" frame 120 214 800 600\n"},
        {"onto the laptop's menu bar",
         "desktop laptop-external\napp install com.apple.TextEdit \"TextEdit\"\n"
         "window open com.apple.TextEdit \"Notes\" 120 180 800 600\n"
         "drag 500 766 to 1400 890\n",
         "window com.apple.TextEdit \"Notes\" frame 1020 275 800 600\n"},
        {"onto the taller display's menu bar",
         "desktop laptop-external\napp install com.apple.TextEdit \"TextEdit\"\n"
         "window open com.apple.TextEdit \"Notes\" 120 180 800 600\n"
         "drag 500 766 to 1700 1070\n",
         "window com.apple.TextEdit \"Notes\" frame 1320 455 800 600\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetSharedInstances();
        tilmora::ProgramHost::shared().reset();
        DesktopConsole console(out);
        const std::string text = more(console, std::string(c.lines) + "expect " + c.expected);
        EXPECT_EQ(text.find("failed"), std::string::npos) << text;
        EXPECT_EQ(console.exitStatus(), DesktopConsole::exitOk) << out.str();
    }
}

} // namespace
