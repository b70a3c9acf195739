// Desktops as a person switches them in the console: the program's Spaces service hears each
// switch, and a restore across Desktops takes the desktop switch when the cross-Space mover fails.

#include "support/ProgramScriptTest.hpp"
#include "support/ThreeDesktops.hpp"

#include "platform/foundation/FileSystem.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::ThreeDesktops;

class SpacesConsoleTest : public ProgramScriptTest {
protected:
    /// The lines that load the three-Desktop desktop with this "spacesMover".
    std::string loadDesktop(const std::string& spacesMover) {
        const auto file = root() / ("desktop-" + spacesMover + ".json");
        platform::FileSystem::writeFile(file, ThreeDesktops::file(spacesMover));
        return "desktop load " + file.string() + "\n";
    }
    /// The number of lines of the program's log that hold `text`.
    static int logLinesWith(const std::string& text) {
        int count = 0;
        const std::string log = programLog();
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
            ++count;
        return count;
    }
};

// With anchors and diagnostics on, the Spaces service places an anchor on each Desktop a person
// switches to and names the Space it finds there; `show spaces` follows each switch.
TEST_F(SpacesConsoleTest, TheSpacesServiceHearsEachSwitchAPersonMakes) {
    ASSERT_EQ(runScript(loadDesktop("available") + R"(defaults write WMSpacesEnableAnchors bool true
defaults write WMSpacesLogDiagnostics bool true
program launch
mouse move 700 450
key ctrl+2
show spaces
key ctrl+right
key ctrl+left
key ctrl+left
show spaces
)"),
              0)
        << out.str();
    EXPECT_NE(out.str().find("> show spaces\ndisplay 1: 1 2* 3\ndisplay 2: 1* 2\n"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("> show spaces\ndisplay 1: 1* 2 3\ndisplay 2: 1* 2\n"), std::string::npos)
        << out.str();
    // Desktops 1, 2 and 3 of display 1 are Spaces 1, 3 and 5: each found once, whatever the visits.
    const std::vector<std::string> found = {
        "Discovered SpaceID=1 (anchor windowNumber=", "Discovered SpaceID=3 (anchor windowNumber=",
        "Discovered SpaceID=5 (anchor windowNumber="};
    for (const auto& line : found)
        EXPECT_EQ(logLinesWith("[SPACE][SERVICE] " + line), 1) << line << "\n" << programLog();
    EXPECT_EQ(logLinesWith("). KnownSpaces=[1, 3, 5]"), 1) << programLog();
    EXPECT_EQ(logLinesWith("could not be resolved"), 0) << programLog();
}

// A snapshot saved with every Space, its windows on Desktops 1 and 2, is restored when the
// window server's Space moves cannot be used: without them through the anchors a person's visits
// left, and with moves that fail through System Events' Desktop switch. Each window is placed.
TEST_F(SpacesConsoleTest, ARestoreWithoutTheMoverSwitchesTheDesktop) {
    struct Row {
        const char* spacesMover;
        const char* anchors;                             ///< "WMSpacesEnableAnchors"
        std::vector<std::pair<std::string, int>> logged; ///< a line and how many times it is logged
    };
    const std::vector<Row> rows = {
        {"missing",
         "true",
         {{"Spaces move API unavailable. Windows may restore onto the current Space only.", 1},
          {"Spaces(no-cheat) switching to Space 3 for com.apple.Notes group…", 1},
          {"[SPACE][SERVICE] Switch requested to SpaceID=3 via anchor windowID=", 1}}},
        {"refusing",
         "false",
         {{"Spaces(SkyLight) move failed — attempting no-cheat fallback for Space 3 (com.apple.Notes ‘Two’).",
           1},
          {"Spaces(no-cheat) fallback unavailable: no known anchors yet (KnownSpaces=[]).",
           2}, // Spaces 1 and 3
          {"Spaces(AppleScript) switched to Desktop 2 for Space 3. fallback after move failure", 1},
          {"Spaces(AppleScript) switched to Desktop 1 for Space 1. fallback after move failure", 1}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.spacesMover);
        resetSharedInstances();
        tilmora::ProgramHost::shared().reset();
        const int status = runScript(loadDesktop(row.spacesMover) +
                                     "defaults write WMSpacesEnableAnchors bool " + row.anchors + R"(
defaults write WMSpacesLogDiagnostics bool true
defaults write WMSnapshotAllSpaces bool true
defaults write WMVerboseLogging bool true
app quit com.apple.Safari
program launch
mouse move 700 450
menu pick "Show Snapshot Manager"
ui type "Tilmora Snapshots" "snapshot.nameField" "Desk"
ui click "Tilmora Snapshots" "snapshot.save"
wait 1
app focus com.apple.TextEdit
key ctrl+opt+left
key ctrl+2
key ctrl+opt+right
key ctrl+1
expect window com.apple.TextEdit "One" frame 0 0 720 875
expect window com.apple.Notes "Two" frame 720 0 720 875
menu pick "Show Snapshot Manager"
ui click "Tilmora Snapshots" "snapshot.launch.p1"
wait 10
expect window com.apple.TextEdit "One" frame 200 200 600 400
expect window com.apple.Notes "Two" frame 200 200 600 400
show windows
)");
        EXPECT_EQ(status, 0) << out.str();
        for (const auto& [line, times] : row.logged)
            EXPECT_EQ(logLinesWith(line), times) << line << "\n" << programLog();
        EXPECT_EQ(logLinesWith("RESULT for com.apple.TextEdit ‘One’ => rect="), 1) << programLog();
        EXPECT_EQ(logLinesWith("RESULT for com.apple.Notes ‘Two’ => rect="), 1) << programLog();
        EXPECT_NE(out.str().find("com.apple.Notes \"Two\" frame 200.0 200.0 600.0 400.0 space 2\n"),
                  std::string::npos)
            << out.str();
    }
}

} // namespace
