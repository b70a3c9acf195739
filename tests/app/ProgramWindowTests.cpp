#include "support/ProgramScriptTest.hpp"
#include "support/TableRow.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

using tilmora::DesktopConsole;

namespace {

/// The program's own windows named and clicked as a user would: by name or number, with the
/// console's `ui` commands and with the mouse.
class ProgramWindowTest : public ProgramScriptTest {
protected:
    /// Lines for the console and a part of what they should print.
    using Row = testsupport::TableRow<const char*, const char*>;

    /// Runs each row's lines in `console`, in turn; what they print holds the row's expected part.
    void expectEachPrints(DesktopConsole& console, const std::vector<Row>& rows) {
        runEach(console, rows, [](const Row& row, const std::string& text) {
            EXPECT_NE(text.find(row.expected), std::string::npos) << row.name << "\n" << text;
        });
    }
    static std::vector<std::string> matches(const std::string& text, const std::string& pattern) {
        std::vector<std::string> found;
        const std::regex re(pattern);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
            found.push_back(it->size() > 1 ? (*it)[1].str() : it->str());
        return found;
    }
};

TEST_F(ProgramWindowTest, SnapBarIconsAreListedAndClickedByIdOrWithTheMouse) {
    DesktopConsole console(out);
    std::string text = more(console, R"(desktop default
program launch
menu pick "Show Snap Bar"
wait 1
ui windows
ui show "snap bar"
ui show ""
ui click "snap bar" "leftHalf"
expect window com.apple.TextEdit "Untitled" frame 0 0 720 875
)");
    EXPECT_EQ(console.exitStatus(), DesktopConsole::exitError) << text; // the "" line only
    EXPECT_NE(text.find(" \"\" frame 27.5 773.0 1385.0 82.0 level 3 visible named \"snap bar\"\n"),
              std::string::npos)
        << text;
    const auto icons = matches(text, "button id=(\\w+) tooltip=\"[^\"]+\" frame [-0-9.]+ [-0-9.]+ 28.0 28.0\n");
    ASSERT_EQ(icons.size(), 31u) << text;
    EXPECT_EQ(icons.front(), "leftHalf");
    EXPECT_EQ(icons.back(), "bottomRightSixth");
    EXPECT_NE(text.find("button id=rightHalf tooltip=\"Snap the window to the right half\" frame "),
              std::string::npos);
    EXPECT_NE(text.find(": no program window \"\": the untitled panels are named \"snap bar\" and "
                        "\"toast\""),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("line 8"), std::string::npos) << text;
    EXPECT_EQ(text.find("line 9"), std::string::npos) << text;

    // The centre of the right-half icon, as printed.
    std::smatch frame;
    ASSERT_TRUE(std::regex_search(text, frame, std::regex("id=rightHalf [^\n]* frame (\\S+) (\\S+) (\\S+) (\\S+)")));
    const double x = std::stod(frame[1]) + std::stod(frame[3]) / 2;
    const double y = std::stod(frame[2]) + std::stod(frame[4]) / 2;
    const std::string click = "mouse move " + std::to_string(x) + " " + std::to_string(y) + "\nmouse down\nmouse up\n";
    // A click on the kind already selected places the window again and clears the selection; the
    // status menu hides the bar while it is open, so the next click waits for it to slide back.
    text = more(console, click + R"(expect window com.apple.TextEdit "Untitled" frame 720 0 720 875
expect menu "Right Half" checked
wait 1
)" + click + R"(expect window com.apple.TextEdit "Untitled" frame 720 0 720 875
expect menu "Right Half" unchecked
expect frontmost com.apple.TextEdit
)");
    EXPECT_EQ(text.find("expect failed"), std::string::npos) << text;
    EXPECT_EQ(text.find("error"), std::string::npos) << text;
    // A click reaches no control of a panel that slid out.
    text = more(console, R"(menu pick "Show Snap Bar"
wait 1
)" + click + R"(expect window com.apple.TextEdit "Untitled" frame 720 0 720 875
)");
    EXPECT_EQ(text.find("expect failed"), std::string::npos) << text;
}

TEST_F(ProgramWindowTest, WindowsOfOneTitleAreNamedByNumber) {
    DesktopConsole console(out);
    const std::string title = "Layout Editor – Built-in Retina Display";
    std::string text = more(console, "desktop default\nprogram launch\nmenu pick \"Layout Editor…\"\n"
                                     "ui action \"openLayoutEditor:\"\nui windows\nui show \"" +
                                         title + "\"\n");
    const auto numbers = matches(text, "window (\\d+) \"" + title + "\"");
    ASSERT_EQ(numbers.size(), 2u) << text;
    const std::string preset = "#" + numbers[0];
    const std::string layout = "#" + numbers[1];
    EXPECT_NE(text.find("error: line 6: \"" + title + "\" names 2 program windows: " + preset + " (visible), " +
                        layout + " (visible); name one by its number"),
              std::string::npos)
        << text;

    const auto lines = [&](const std::string& window) {
        const std::string shown = more(console, "ui show \"" + window + "\"\n");
        return std::count(shown.begin(), shown.end(), '\n');
    };
    const auto presetLines = lines(preset);
    const auto layoutLines = lines(layout);
    text = more(console, "ui click \"" + layout + "\" \"Split Vertical\"\nui click \"#0\" Save\n");
    EXPECT_EQ(matches(text, "error: [^\n]*").size(), 1u) << text;
    EXPECT_NE(text.find(": no program window #0\n"), std::string::npos) << text;
    EXPECT_GT(lines(layout), layoutLines) << "the selected tile was split in two";
    EXPECT_EQ(lines(preset), presetLines);

    // The title in its ASCII spelling names the same windows.
    text = more(console, "ui show \"Layout Editor - Built-in Retina Display\"\n");
    EXPECT_NE(text.find("\" names 2 program windows: " + preset), std::string::npos) << text;

    // The layout editor closed by its Save, the title names the one window of it a person sees.
    const std::string before = more(console, "ui show \"" + preset + "\"\n");
    text = more(console, "ui click \"" + layout + "\" Save\nui click \"" + title + "\" \"New Grid\"\n");
    EXPECT_EQ(text.find("error"), std::string::npos) << text;
    EXPECT_NE(more(console, "ui show \"" + preset + "\"\n"), before) << "the preset editor starts a new grid";
}

TEST_F(ProgramWindowTest, AHiddenWindowIsRefusedWithWhatShowsItAndTheGridOverlayIsNamed) {
    DesktopConsole console(out);
    more(console, "desktop default\nprogram launch\n");
    const std::vector<Row> rows = {
        {"the snapshot manager", "ui click \"Tilmora Snapshots\" snapshot.save",
         ": \"Tilmora Snapshots\" is hidden: menu pick \"Show Snapshot Manager\" shows it\n"},
        {"the preferences closed", "menu pick \"Preferences…\"\nui click Preferences Close\nui click Preferences Save",
         ": \"Preferences\" is hidden: menu pick \"Preferences…\" shows it\n"},
        {"the layout editor saved",
         "ui action \"openLayoutEditor:\"\nui click \"layout editor\" Save\nui click \"layout editor\" Save",
         ": \"layout editor\" is hidden: ui action \"openLayoutEditor:\" shows it\n"},
        {"the snap bar switched off", "menu pick \"Show Snap Bar\"\nwait 1\nkey ctrl+opt+b\nwait 1\nui click \"snap bar\" leftHalf",
         ": \"snap bar\" is hidden: menu pick \"Show Snap Bar\" while it is off; once it hid itself, "
         "the pointer resting at the top of the screen shows it\n"},
        // A name is no suggestion for itself while its window is not there.
        {"no grid overlay yet", "ui show \"grid overlay\"", ": no program window \"grid overlay\" (windows: "},
        {"a drag shows it", "menu pick \"Grid 2 × 2\"\nmouse move 500 770\nmouse down\nmouse move 540 600\nui windows",
         " \"\" frame 0.0 0.0 1440.0 900.0 level 1000 visible named \"grid overlay\"\n"},
        {"a custom preset's tiles too",
         "mouse up\nmenu pick \"Layout Editor…\"\nui click \"preset editor\" \"New Tile\"\n"
         "ui drag \"preset editor\" canvas 10 10 to 200 200\nui click \"preset editor\" \"Save Preset\"\n"
         "menu pick \"Custom Layouts\" > \"New Tile\"\nwindow open com.apple.TextEdit \"Side\" 0 100 160 500\n"
         "mouse move 80 590\nmouse down\nmouse move 300 400\nmouse move 320 380\nui windows",
         " \"\" frame 0.0 0.0 1440.0 875.0 level 1000 visible named \"grid overlay\"\n"},
    };
    expectEachPrints(console, rows);
}

TEST_F(ProgramWindowTest, AControlAnotherWindowCoversIsRefusedWithWhatCoversIt) {
    // `ui click` and `ui step` reach only what shows, as the pointer does.
    DesktopConsole console(out);
    more(console, "desktop default\nprogram launch\n");
    const std::vector<Row> rows = {
        {"another application's window",
         "menu pick \"Preferences…\"\napp focus com.apple.TextEdit\nkey ctrl+opt+left\nwait 1\n"
         "ui click Preferences snap-left-half\nui show Preferences",
         ": \"snap-left-half\" in \"Preferences\" is covered by com.apple.TextEdit \"Untitled\"\n"},
        {"nothing happened under it", "ui show Preferences", "recorder id=snap-left-half \"⌃⌥←\" frame "},
        {"uncovered, it records", "key ctrl+opt+right\nwait 1\nui click Preferences snap-left-half\nui show Preferences",
         "recorder id=snap-left-half \"⌃⌥←\" recording frame "},
        {"the program's toast",
         "key escape\nmenu pick \"Show Snapshot Manager\"\nui type \"Tilmora Snapshots\" snapshot.nameField Desk\n"
         "ui click \"Tilmora Snapshots\" snapshot.save\nwait 1\n"
         "ui type \"Tilmora Snapshots\" snapshot.nameField Work\nui click \"Tilmora Snapshots\" snapshot.save",
         ": \"snapshot.save\" in \"Tilmora Snapshots\" is covered by \"toast\"\n"},
    };
    expectEachPrints(console, rows);
}

TEST_F(ProgramWindowTest, AClickOnTheStatusItemOnEachDisplaysMenuBarPrintsThatDisplaysMenu) {
    DesktopConsole console(out);
    more(console, "desktop default\nprogram launch\nmenu pick \"Show Snap Bar\"\nwait 1\nshow log\n");
    const struct {
        const char* menuBar;
        const char* at; // where the pictures draw the icon
        const char* display;
    } displays[] = {
        {"the laptop's", "1252 887", "Built-in Retina Display"},
        {"the external display's", "3172 1068", "DELL U2720Q"},
    };
    // A right click and a Control-click open the menu as a left click does.
    const struct {
        const char* name;
        const char* press; // after the pointer moved onto the icon
        const char* release;
    } clicks[] = {
        {"a left click", "mouse down", "mouse up"},
        {"a right click", "mouse down right", "mouse up right"},
        {"a Control-click", "mouse down with ctrl", "mouse up"},
    };
    for (const auto& row : displays) {
        for (const auto& click : clicks) {
            SCOPED_TRACE(std::string(row.menuBar) + ", " + click.name);
            const std::string text = more(console, std::string("mouse move ") + row.at + "\n" + click.press + "\n" +
                                                       click.release +
                                                       "\nwait 1\nexpect ui \"snap bar\" hidden\nui windows\n"
                                                       "key escape\nwait 1\nui windows\nshow log\n");
            // The menu prints its items with their frames, and `ui windows` lists it while it is open.
            EXPECT_NE(text.find("> " + std::string(click.release) + "\nmenu frame "), std::string::npos) << text;
            EXPECT_NE(text.find("\nShow Snapshot Manager\t⌃⌥O [⇧⌘O] frame "), std::string::npos) << text;
            const auto listed = text.find(" level 101 visible named \"menu\"\n");
            EXPECT_NE(listed, std::string::npos) << text;
            EXPECT_EQ(text.find(" named \"menu\"", listed + 30), std::string::npos) << text;
            const std::string display = row.display;
            for (const std::string& logged :
                 {"[Menu] Status item clicked from screen=" + display + "\n",
                  "Rebuilding menu requested=" + display + " target=" + display + " "})
                EXPECT_NE(text.find(logged), std::string::npos) << logged << "\n" << text;
            // The snap bar hid while the menu was open and came back when Escape closed it.
            EXPECT_EQ(text.find("expect failed"), std::string::npos) << text;
            EXPECT_NE(text.find(" level 3 visible named \"snap bar\"\n"), std::string::npos) << text;
        }
    }
}

// `show screens` gives each display's status item while the program shows it, and a click at the
// point it gives opens that display's menu.
TEST_F(ProgramWindowTest, ShowScreensGivesEachDisplaysStatusItemWhereAClickOpensItsMenu) {
    DesktopConsole console(out);
    EXPECT_EQ(more(console, "desktop default\nshow screens\n").find("status item"), std::string::npos);
    const std::string shown = more(console, "program launch\nshow screens\n");
    EXPECT_NE(
        shown.find(" scale 2.0 main\n  status item frame 1240.0 876.0 24.0 24.0: click at 1252.0 888.0\n"
                   "screen 2 "),
        std::string::npos)
        << shown;
    const std::regex item(R"(status item frame \S+ \S+ \S+ \S+: click at (\S+) (\S+)\n)");
    std::vector<std::string> points;
    for (std::sregex_iterator it(shown.begin(), shown.end(), item), end; it != end; ++it)
        points.push_back((*it)[1].str() + " " + (*it)[2].str());
    ASSERT_EQ(points.size(), 2u) << shown;
    EXPECT_EQ(points[1], "3172.0 1068.0");
    for (const char* display : {"Built-in Retina Display", "DELL U2720Q"}) {
        SCOPED_TRACE(display);
        const std::string text = more(console, "mouse click " + points.front() + "\nkey escape\nshow log\n");
        EXPECT_NE(text.find("\nmenu frame "), std::string::npos) << text;
        EXPECT_NE(text.find("[Menu] Status item clicked from screen=" + std::string(display) + "\n"),
                  std::string::npos)
            << text;
        points.erase(points.begin());
    }
    EXPECT_EQ(more(console, "program quit\nshow screens\n").find("status item"), std::string::npos);
}

} // namespace
