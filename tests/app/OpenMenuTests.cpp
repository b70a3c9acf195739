#include "platform/control/ScreenCapture.hpp"
#include "platform/control/SharedInstances.hpp"
#include "platform/ui/Color.hpp"
#include "support/ProgramScriptTest.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using platform::ui::ScreenPicture;
using tilmora::DesktopConsole;

namespace {

/// Menus a click opens stay open for the lines that follow: the status menu, a pop-up button's,
/// a picker's and a row's context menu, worked with the mouse and the keys as a person works them.
class OpenMenuTest : public ProgramScriptTest {
protected:
    /// One turn of the person at the console: the lines to type next, written after reading what
    /// the console printed so far.
    using Turn = std::function<std::string(const std::string& transcript)>;

    /// A new desktop and program (the settings the program wrote stay).
    void fresh() {
        tilmora::ProgramHost::shared().reset();
        platform::SharedInstances::resetAll();
        restoreFixture();
    }

    /// Runs the turns in one console on a fresh desktop, each turn's lines read while the menus
    /// opened before stay open; returns the transcript.
    std::string session(const std::vector<Turn>& turns) {
        fresh();
        out.str("");
        DesktopConsole console(out);
        std::deque<std::string> lines;
        std::size_t next = 0;
        console.run([&]() -> std::optional<std::string> {
            while (lines.empty() && next < turns.size()) {
                std::istringstream typed(turns[next++](out.str()));
                for (std::string line; std::getline(typed, line);)
                    lines.push_back(line);
            }
            if (lines.empty()) return std::nullopt;
            std::string line = lines.front();
            lines.pop_front();
            return line;
        });
        return out.str();
    }

    static Turn type(const std::string& lines) {
        return [lines](const std::string&) { return lines; };
    }

    /// The middle ("X Y") of the frame on the newest line that starts (after its indentation and
    /// a check mark) with `start` and holds `holding`; fails the test when there is none.
    static std::string middleOf(const std::string& transcript, const std::string& start, const std::string& holding = "") {
        const std::regex special(R"([.^$|()\[\]{}*+?\\])");
        const std::regex line("(?:^|\n) *(?:✓ )?" + std::regex_replace(start, special, R"(\$&)") +
                              "[^\n]* frame ([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+)");
        std::smatch found;
        std::string rest = transcript;
        std::optional<std::string> middle;
        while (std::regex_search(rest, found, line)) {
            if (found.str().find(holding) == std::string::npos) {
                rest = found.suffix();
                continue;
            }
            const double x = std::stod(found[1]) + std::stod(found[3]) / 2;
            const double y = std::stod(found[2]) + std::stod(found[4]) / 2;
            middle = std::to_string(x) + " " + std::to_string(y);
            rest = found.suffix();
        }
        EXPECT_TRUE(middle.has_value()) << "no frame for " << start << "\n" << transcript;
        return middle.value_or("0 0");
    }

    /// A turn that moves to the item's middle (reading it from the newest `ui show`) and clicks.
    static Turn clickOn(const std::string& start, const std::string& button = "", const std::string& holding = "") {
        return [=](const std::string& t) { return "mouse click " + middleOf(t, start, holding) + button + "\n"; };
    }
    static Turn hoverOn(const std::string& start) {
        return [start](const std::string& t) { return "mouse move " + middleOf(t, start) + "\nui show \"menu\"\n"; };
    }
};

const char* const kDefault = "desktop default\nprogram launch\n";

TEST_F(OpenMenuTest, TheStatusMenuWorkedWithThePointerOrTheKeysActsAsMenuPickDoes) {
    const struct Row {
        const char* name;
        std::vector<Turn> person;
        const char* pick; // the same choice made with `menu pick`
    } rows[] = {
        {"a click on Left Half", {type("mouse click 1252 887\nui show \"menu\"\n"), clickOn("Left Half")},
         "menu pick \"Left Half\""},
        {"a click on a grid further down, the menu scrolled to it",
         {type("mouse click 1252 887\nmouse move 1200 400\nmouse scroll 500\nui show \"menu\"\n"), clickOn("Grid 2 × 2")},
         "menu pick \"Grid 2 × 2\""},
        {"hovering Quarters opens it, a click in it chooses",
         {type("mouse click 1252 887\nmouse move 1200 400\nmouse scroll 500\nui show \"menu\"\n"), hoverOn("Quarters ▸"),
          clickOn("First Quarter")},
         "menu pick \"Quarters\" > \"First Quarter\""},
        {"the arrows and Return", {type("mouse click 1252 887\nkey down\nkey down\nkey down\nkey return\n")},
         "menu pick \"Stop Snapping\""},
        {"the right arrow opens a submenu",
         {type("mouse click 1252 887\nmouse move 1200 400\nmouse scroll 500\nui show \"menu\"\n"), hoverOn("Move to Edge ▸"),
          type("key right\nkey down\nkey return\n")},
         "menu pick \"Move to Edge\" > \"Right Edge\""},
        {"the second display's menu", {type("mouse click 3172 1068\nui show \"menu\"\n"), clickOn("Left Half")},
         "menu pick \"Left Half\" display 2"},
    };
    const std::string after = "show windows\nmenu\n";
    const std::string untouched = session({type(std::string(kDefault) + after)});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<Turn> person{type(kDefault)};
        person.insert(person.end(), row.person.begin(), row.person.end());
        person.push_back(type(after));
        std::string byHand = session(person);
        EXPECT_EQ(byHand.find("error"), std::string::npos) << byHand;
        byHand = byHand.substr(byHand.rfind("> show windows"));
        std::string picked = session({type(std::string(kDefault) + row.pick + "\n" + after)});
        picked = picked.substr(picked.rfind("> show windows"));
        EXPECT_EQ(byHand, picked);
        EXPECT_NE(picked, untouched.substr(untouched.rfind("> show windows")));
    }
    // The second display's menu opens on that display, below its menu bar, ending at its right edge.
    const std::string second = session({type(std::string(kDefault) + "mouse click 3172 1068\nui show \"menu\"\n")});
    EXPECT_NE(second.find("\nmenu frame 3030.0 "), std::string::npos) << second;
}

TEST_F(OpenMenuTest, WhileTheStatusMenuIsOpenItTakesTheKeysAndOtherCommandsCloseItFirst) {
    const struct Row {
        const char* name;
        const char* lines; // after a click on the icon of the laptop's menu bar
        const char* expected;
    } rows[] = {
        {"Escape closes it, nothing chosen",
         "key escape\nui show \"menu\"\nexpect window com.apple.TextEdit \"Untitled\" frame 120 180 800 600\n",
         "> ui show \"menu\"\nno menu is open"},
        {"a key equivalent chooses its item", "key cmd+shift+o\nexpect ui \"Tilmora Snapshots\" shown\n",
         "> expect ui \"Tilmora Snapshots\" shown\n"},
        {"a key equivalent with Shift is pressed as it types", "key cmd+shift+/\nwait 1\nexpect ui \"Tilmora Help\" shown\n",
         "> expect ui \"Tilmora Help\" shown\n"},
        {"cmd+? is the same chord", "key cmd+?\nwait 1\nexpect ui \"Tilmora Help\" shown\n",
         "> expect ui \"Tilmora Help\" shown\n"},
        {"a global chord does nothing while it is open",
         "key ctrl+opt+left\nexpect window com.apple.TextEdit \"Untitled\" frame 120 180 800 600\nui show \"menu\"\n",
         "> ui show \"menu\"\nmenu frame "},
        {"a click outside closes it", "mouse click 300 300\nui show \"menu\"\n", "> ui show \"menu\"\nno menu is open"},
        {"the snap bar hides while it is open",
         "wait 1\nexpect ui \"snap bar\" hidden\nkey escape\nwait 1\nexpect ui \"snap bar\" shown\n",
         "> expect ui \"snap bar\" shown\n"},
        {"expect menu reads it as it shows", "expect menu \"Stop Snapping\" checked\nui show \"menu\"\n",
         "> ui show \"menu\"\nmenu frame "},
        {"menu pick closes it, saying so, and picks", "menu pick \"Right Half\"\nexpect window com.apple.TextEdit \"Untitled\" frame 720 0 720 875\n",
         "> menu pick \"Right Half\"\nmenu closed: nothing picked\npicked \"Right Half\"\n> expect window"},
        {"menu that only prints leaves it open", "menu \"Move to Display\"\nui show \"menu\"\n",
         "> ui show \"menu\"\nmenu frame "},
        {"a mistyped line leaves it open", "shwo\nkey cmd+shift+o\nexpect ui \"Tilmora Snapshots\" shown\n",
         "error: line 5: unknown command: shwo"},
        {"a refused click neither moves the pointer nor highlights a row",
         "mouse click 1200 600 with fn\nkey return\nexpect window com.apple.TextEdit \"Untitled\" frame 120 180 800 600\n"
         "ui show \"menu\"\n",
         "error: line 5: a click cannot hold"},
        {"another command closes it first", "ui click \"snap bar\" leftHalf\nui show \"menu\"\n",
         "> ui show \"menu\"\nno menu is open"},
        {"rows below the display's bottom are marked until scrolled to", "ui show \"menu\"\n",
         "Quit Tilmora\t⌃⌥Q [⇧⌘Q] frame 1110.0 -428.0 330.0 22.0 scrolled-out\n"},
        {"rows scrolled into view are not", "mouse move 1200 400\nmouse scroll 500\nui show \"menu\"\n",
         "Quit Tilmora\t⌃⌥Q [⇧⌘Q] frame 1110.0 5.0 330.0 22.0\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fresh();
        run(std::string(kDefault) + "menu pick \"Show Snap Bar\"\nmouse click 1252 887\n" + row.lines);
        EXPECT_NE(transcript().find(row.expected), std::string::npos) << transcript();
        EXPECT_EQ(transcript().find("expect failed"), std::string::npos) << transcript();
        // The one error a row may see is the one it expects.
        const bool errorExpected = std::string(row.expected).starts_with("error");
        EXPECT_EQ(transcript().find("error"), transcript().rfind("error")) << transcript();
        if (!errorExpected) {
            EXPECT_EQ(transcript().find("error"), std::string::npos) << transcript();
        }
    }
}

TEST_F(OpenMenuTest, PopUpButtonsAndPickersOpenTheirMenuOnAClick) {
    const std::string preferences = std::string(kDefault) + "menu pick \"Preferences…\"\n";
    const std::string profiles = std::string("desktop laptop\nprogram launch\nui action \"openLayoutEditor:\"\n") +
                                 "ui type \"layout editor\" profiles.name \"Home\"\n"
                                 "ui click \"layout editor\" \"Save Current Layouts as Profile\"\n"
                                 "ui type \"layout editor\" profiles.name \"Work\"\n"
                                 "ui click \"layout editor\" \"Save Current Layouts as Profile\"\n"
                                 "ui show \"layout editor\"\n";
    const struct Row {
        const char* name;
        std::vector<Turn> person;
        const char* printed; // as the menu opens
        const char* expect;
    } rows[] = {
        {"Escape leaves it",
         {type(preferences + "ui show \"Preferences\"\n"), clickOn("popUp id=prefs.language"), type("key escape\n")},
         "Deutsch frame ", "expect ui \"Preferences\" prefs.language value \"System Default\"\n"},
        {"a click outside leaves it",
         {type(preferences + "ui show \"Preferences\"\n"), clickOn("popUp id=prefs.language"), type("mouse click 5 5\n")},
         "English frame ", "expect ui \"Preferences\" prefs.language value \"System Default\"\n"},
        {"a picker's current option is checked, another picked",
         {type(profiles), clickOn("picker id=profiles.picker"), clickOn("Home")}, "✓ Work frame ",
         "expect ui \"layout editor\" profiles.picker value \"Home\"\n"},
        {"ui click opens it as a mouse click does",
         {type(preferences + "ui click \"Preferences\" \"prefs.captureRule\"\n"), clickOn("Largest overlap")},
         "✓ Window center frame ", "expect ui \"Preferences\" prefs.captureRule value \"Largest overlap\"\n"},
        {"a click on Deutsch picks it (last: the choice is kept)",
         {type(preferences + "ui show \"Preferences\"\n"), clickOn("popUp id=prefs.language"), clickOn("Deutsch")},
         "✓ System Default frame ", "expect ui \"Preferences\" prefs.language value \"Deutsch\"\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<Turn> person = row.person;
        person.push_back(type(row.expect));
        const std::string text = session(person);
        EXPECT_NE(text.find(std::string("\nmenu frame ")), std::string::npos) << text;
        EXPECT_NE(text.find(row.printed), std::string::npos) << text;
        EXPECT_EQ(text.find("expect failed"), std::string::npos) << text;
        EXPECT_EQ(text.find("error"), std::string::npos) << text;
    }
}

TEST_F(OpenMenuTest, UiPickChoosesInTheOpenedMenuAndPrintsTheChoiceOnce) {
    fresh();
    run(std::string(kDefault) + "menu pick \"Preferences…\"\n"
                                "ui pick \"Preferences\" \"prefs.captureRule\" \"Largest overlap\"\n"
                                "expect ui \"Preferences\" prefs.captureRule value \"Largest overlap\"\n");
    const std::string text = transcript();
    const std::string picked = "picked \"Largest overlap\"\n";
    const auto first = text.find(picked);
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find(picked, first + 1), std::string::npos) << text;
    EXPECT_EQ(text.find("expect failed"), std::string::npos) << text;
    EXPECT_EQ(text.find("error"), std::string::npos) << text;
}

/// Two presets in the preset editor, the second selected, its frames printed.
const char* const kTwoPresets = "desktop laptop\nprogram launch\nmenu pick \"Layout Editor…\"\n"
                                "ui click \"preset editor\" \"New Grid\"\n"
                                "ui type \"preset editor\" inspector.name \"First\"\n"
                                "ui click \"preset editor\" \"Save Preset\"\n"
                                "ui click \"preset editor\" \"New Grid\"\n"
                                "ui step \"preset editor\" inspector.rows up\n"
                                "ui type \"preset editor\" inspector.name \"Second\"\n"
                                "ui click \"preset editor\" \"Save Preset\"\n"
                                "ui show \"preset editor\"\n";

/// Opens the first row's context menu with `press` ("right", "with ctrl") and chooses "Delete
/// Preset": the first preset goes, the second stays selected.
void expectFirstPresetDeleted(const std::string& text) {
    EXPECT_NE(text.find("\nmenu frame "), std::string::npos) << text;
    const std::string after = text.substr(text.rfind("> ui show \"preset editor\""));
    EXPECT_EQ(after.find("\"First\" frame"), std::string::npos) << after;
    EXPECT_NE(after.find("\"Second\" frame"), std::string::npos) << after;
    EXPECT_NE(after.find("Deleted the preset \\\"First\\\""), std::string::npos) << after;
    EXPECT_EQ(text.find("expect failed"), std::string::npos) << text;
}

TEST_F(OpenMenuTest, ARightClickOnAPresetRowDeletesThatPresetWhateverIsSelected) {
    expectFirstPresetDeleted(session({type(kTwoPresets), clickOn("button id=presets.row.", " right", "\"First\" frame"),
                                      clickOn("Delete Preset"),
                                      type("ui show \"preset editor\"\n"
                                           "expect ui \"preset editor\" inspector.name value \"Second\"\n")}));
}

TEST_F(OpenMenuTest, AControlClickOpensTheContextMenuToo) {
    expectFirstPresetDeleted(session({type(kTwoPresets), clickOn("button id=presets.row.", " with ctrl", "\"First\" frame"),
                                      clickOn("Delete Preset"),
                                      type("ui show \"preset editor\"\n"
                                           "expect ui \"preset editor\" inspector.name value \"Second\"\n")}));
}

TEST_F(OpenMenuTest, AnElementWithoutAContextMenuOpensNothing) {
    const std::string text = session({type(std::string(kTwoPresets) + "mouse click 200 690 right\nui show \"menu\"\n")});
    EXPECT_NE(text.find("no menu is open"), std::string::npos) << text;
}

TEST_F(OpenMenuTest, SmallFaultsOfOpenMenus) {
    const std::string editor = std::string(kDefault) + "menu pick \"Layout Editor…\"\n"
                               "ui click \"preset editor\" \"New Tile\"\n"
                               "ui drag \"preset editor\" \"canvas\" 10 10 to 200 200\n"
                               "ui click \"preset editor\" \"Save Preset\"\n";
    const struct Row {
        const char* name;
        std::string lines;
        const char* expected;
    } rows[] = {
        {"the highlight follows the pointer after a scroll",
         std::string(kDefault) + "mouse click 1252 887\nmouse move 1200 600\nmouse scroll 300\nkey return\nwait 1\n"
                                 "expect window com.apple.TextEdit \"Untitled\" frame 0 0 960 875\n",
         "> key return\npicked \"First Two Thirds\"\n"},
        {"a pop-up opens with its current item highlighted",
         std::string(kDefault) + "menu pick \"Preferences…\"\nmouse click 373 672.4\n",
         "\n✓ System Default frame 263.0 661.4 220.0 22.0 highlighted\n"},
        {"a click on a context menu's item prints the choice",
         editor + "mouse click 301 663.59 right\nmouse click 380 647\n", "> mouse click 380 647\npicked \"Delete Preset\"\n"},
        {"a Control-click's menu closed by a click leaves the next click working",
         editor + "mouse click 301 663.59 with ctrl\nmouse click 700 400\nmouse click 1252 887\n",
         "> mouse click 1252 887\nmenu frame 1110.0 "},
        {"an empty picker opens nothing", std::string(kDefault) + "ui action \"openLayoutEditor:\"\nmouse click 436 278\n",
         "> mouse click 436 278\nthe menu has no items: nothing opened\n> "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fresh();
        run(row.lines + "show windows\n");
        EXPECT_NE(transcript().find(row.expected), std::string::npos) << transcript();
        EXPECT_EQ(transcript().find("expect failed"), std::string::npos) << transcript();
        EXPECT_EQ(transcript().find("error"), std::string::npos) << transcript();
    }
}

TEST_F(OpenMenuTest, PicturesDrawTheOpenMenusWhereTheyShowAndUiWindowsListsThem) {
    using platform::ui::ScreenCapture;
    using Pixel = platform::ui::ScreenPicture::Pixel;
    const Pixel accent = Pixel::of(platform::ui::Color::controlAccentColor());
    const struct Row {
        const char* name;
        std::string setUp;
        const char* open;
        platform::CGPoint highlighted; // on the highlighted row, off its text
        platform::CGPoint shown;       // in an open menu, where nothing of the program showed before
        std::size_t levels;
    } rows[] = {
        {"the status menu and Move to Display", kDefault,
         "mouse click 1252 887\nmouse move 1200 400\nmouse scroll 300\nmouse move 1200 279\n", {1300, 272}, {1080, 243}, 2},
        {"a pop-up", std::string(kDefault) + "menu pick \"Preferences…\"\n", "mouse click 373 672.4\n", {440, 665},
         {440, 620}, 1},
        {"a row's context menu", std::string(kDefault) + "menu pick \"Layout Editor…\"\nui click \"preset editor\" \"New Tile\"\n"
                                 "ui click \"preset editor\" \"Save Preset\"\n",
         "mouse click 301 663.59 right\nmouse move 440 647\n", {310, 640}, {320, 634}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::optional<ScreenPicture> before;
        const std::string text = session(
            {type(row.setUp), [&](const std::string&) {
                 before = ScreenCapture::capture();
                 return std::string(row.open);
             },
             [&](const std::string&) {
                 const auto after = ScreenCapture::capture();
                 EXPECT_EQ(after.pixelAt(row.highlighted), accent);
                 EXPECT_NE(after.pixelAt(row.shown), before->pixelAt(row.shown));
                 EXPECT_NE(after.pixelAt(row.shown), accent);
                 return std::string("ui windows\nkey escape\nui windows\n");
             }});
        std::size_t listed = 0;
        for (auto at = text.find(" level 101 visible named \"menu\"\n"); at != std::string::npos;
             at = text.find(" level 101 visible named \"menu\"\n", at + 1))
            ++listed;
        EXPECT_EQ(listed, row.levels) << text;
    }
}

} // namespace
