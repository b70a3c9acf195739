#include "console/CommandTable.hpp"
#include "support/ProgramScriptTest.hpp"
#include "support/TableRow.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

/// A mistyped or misnamed line of one command, and the start of its error.
using Refused = testsupport::TableRow<const char*, const char*>;

// Every command's mistyped and missing-name lines, refused before anything closes or acts: the
// row's name is the command.
const std::vector<Refused> kRefused = {
    {"alert", "alert answr 1", "unknown alert command: answr"},
    {"alert", "alert answer \"\"", "alert answer names no button"},
    {"app", "app focsu com.apple.TextEdit", "unknown app command: focsu"},
    {"app", "app focus com.nope.app", "application not running: com.nope.app"},
    {"app", "app launch com.nope", "application not installed: com.nope"},
    {"app", "app quit com.nope", "application not running: com.nope"},
    {"defaults", "defaults wirte X bool true", "unknown defaults command: wirte"},
    {"defaults", "defaults write WMGapSize double abc", "not a double: abc"},
    {"defaults", "defaults read", "usage: defaults"},
    {"desktop", "desktop bogus", "the desktop cannot change while the program runs"},
    {"drag", "drag 1 2 ot 3 4", "usage: drag"},
    {"drag", "drag 1 2 to 3", "usage: drag"},
    {"exit", "exit 1", "usage: exit"},
    {"expect", "expect windw", "unknown expectation: windw"},
    {"help", "help kyes", "unknown help command: kyes"},
    {"key", "key ctrl+bogus", "unknown key"},
    {"menu", "menu pick Right Half", "a title of several words goes in quotes"},
    {"menu", "menu pick \"\"", "a title is needed"},
    {"menu", "menu pick \"Right Half\" display 99", "no display 99"},
    {"menu", "menu pick \"Quarters\" > \"Nope\"", "Nope"},
    {"mouse", "mouse clik", "unknown mouse command: clik"},
    {"mouse", "mouse move 1", "usage: mouse"},
    {"permission", "permission accesibility denied", "unknown permission command: accesibility"},
    {"permission", "permission accessibility maybe", "usage: permission"},
    {"program", "program lunch", "unknown program command: lunch"},
    {"quit", "quit now", "usage: quit"},
    {"screen", "screen remve 2", "unknown screen command: remve"},
    {"screen", "screen remove 99", "no display 99"},
    {"screen", "screen add 3 frame 1 2 3", "expected X Y W H"},
    {"show", "show windws", "unknown show: windws"},
    {"type", "type", "usage: type"},
    {"ui", "ui clik \"Tilmora Snapshots\" \"snapshot.save\"", "unknown ui command: clik"},
    {"ui", "ui click \"Nope\" \"x\"", "no program window \"Nope\""},
    {"ui", "ui action \"nope:\"", "the program answers no selector nope:"},
    {"ui", "ui action \"openPreferences:\" maybe", "usage: ui action \"openPreferences:\""},
    {"ui", "ui scroll \"Tilmora Snapshots\" \"snapshot.list\" -5", "usage: ui scroll"},
    {"ui", "ui scroll \"Tilmora Snapshots\" \"snapshot.nameField\" by 3", "is not a scroll view"},
    {"ui", "ui type \"Tilmora Snapshots\" \"snapshot.save\" \"x\"", "is not a text field"},
    {"ui", "ui step \"Tilmora Snapshots\" \"snapshot.save\" up", "is not a stepper"},
    {"ui", "ui pick \"Tilmora Snapshots\" \"snapshot.save\" \"x\"", "is not a picker"},
    // The preferences are hidden.
    {"ui", "ui click \"Preferences\" \"prefs.save\"", "\"Preferences\" is hidden"},
    {"ui", "ui type \"Preferences\" \"prefs.save\" \"x\"", "\"Preferences\" is hidden"},
    {"ui", "ui step \"Preferences\" \"prefs.save\" up", "\"Preferences\" is hidden"},
    {"ui", "ui slide \"Preferences\" \"prefs.gapsHorizontal\" 3", "\"Preferences\" is hidden"},
    {"ui", "ui drag \"Preferences\" \"prefs.save\" 1 2 to 3 4", "\"Preferences\" is hidden"},
    {"ui", "ui scroll \"Preferences\" to \"prefs.save\"", "\"Preferences\" is hidden"},
    {"wait", "wait soon", "not a number: soon"},
    {"window", "window opne com.apple.TextEdit \"X\" 1 2 3 4", "unknown window command: opne"},
    {"window", "window open com.nope \"X\" 1 2 3 4", "application not installed: com.nope"},
};

// Lines whose command and names are right but whose element or item cannot be worked: refused
// before anything closes, in every waiting state below. The preset editor has saved the grid "G"
// and edits a new single tile (nothing to delete); the snapshot manager's name field is empty
// (Save is disabled) and lists the snapshot "Desk" (p1).
const std::vector<Refused> kUnworkable = {
    {"menu", "menu pick \"Quarters\"", "the menu item \"Quarters\" opens a submenu"},
    {"menu", "menu pick \"Custom Layouts\" > \"Grids\"",
     "the menu item \"Custom Layouts\" > \"Grids\" is disabled"},
    {"ui", "ui click \"Tilmora Snapshots\" \"snapshot.save\"",
     "\"snapshot.save\" in \"Tilmora Snapshots\" is disabled"},
    {"ui", "ui click \"preset editor\" \"Delete Preset\"",
     "\"Delete Preset\" in \"preset editor\" is disabled"},
    {"ui", "ui click \"Tilmora Snapshots\" \"snapshot.list\"",
     "\"snapshot.list\" in \"Tilmora Snapshots\" cannot be clicked"},
    {"ui", "ui type \"Tilmora Snapshots\" \"launch-p1\" \"abc\"",
     "\"launch-p1\" in \"Tilmora Snapshots\" is not a text field"},
    {"ui", "ui drag \"preset editor\" \"canvas\" 40 40 to 200 1000",
     "\"canvas\" in \"preset editor\" cannot be dragged: its end point lies below display"},
    {"ui", "ui drag \"preset editor\" \"canvas\" 40 1000 to 40 40",
     "\"canvas\" in \"preset editor\" cannot be dragged: its start point lies below display"},
};

/// `rows`, then the unworkable lines.
std::vector<Refused> withUnworkable(std::vector<Refused> rows) {
    rows.insert(rows.end(), kUnworkable.begin(), kUnworkable.end());
    return rows;
}

// The grid "G" saved in the preset editor, which then edits a new single tile.
const std::string kPresetSaved = "menu pick \"Layout Editor…\"\n"
                                 "ui type \"preset editor\" \"inspector.name\" \"G\"\n"
                                 "ui click \"preset editor\" \"Save Preset\"\n"
                                 "ui click \"preset editor\" \"New Tile\"\n";
// The preferences opened and closed again (hidden), the grid "G" saved, then the snapshot "Desk"
// saved in the snapshot manager, in front, whose row's Rename button is at 988 616.
const std::string kStart = "menu pick \"Preferences…\"\n"
                           "ui click \"Preferences\" \"prefs.close\"\n" +
                           kPresetSaved +
                           "menu pick \"Show Snapshot Manager\"\n"
                           "ui type \"Tilmora Snapshots\" \"snapshot.nameField\" \"Desk\"\n"
                           "ui click \"Tilmora Snapshots\" \"snapshot.save\"\n"
                           "wait 4\n";
// The laptop's status menu opened by a click on its icon, its second item highlighted.
const std::string kMenuOpen = "mouse click 1252 887\nkey down\nkey down\n";
// The rename alert, its field clicked and "Neu" typed over its text.
const std::string kAlertWaits = "mouse move 988 616\nmouse down\nmouse up\nmouse move 550 556\nmouse "
                                "down\nmouse up\nkey cmd+a\ntype \"Neu\"\n";

/// What closes a menu or an alert for another command.
/// On "laptop-external": a snapshot saved with a window on each display, both displays replaced
/// by two others, and the snapshot launched: the replacement-display prompt waits.
const std::string kReplacementPromptWaits =
    "app install com.example.notes \"Notes\"\n"
    "window open com.example.notes \"Todo\" 1600 200 900 600\n"
    "menu pick \"Show Snapshot Manager\"\n"
    "ui type \"Tilmora Snapshots\" \"snapshot.nameField\" \"Desk\"\n"
    "ui click \"Tilmora Snapshots\" \"snapshot.save\"\nwait 1\n"
    "screen add none frame 3360 0 1600 1000 visible 3360 0 1600 975 name \"Studio\"\n"
    "screen add 5 frame 4960 0 1280 800 visible 4960 0 1280 775 name \"Side\"\n"
    "screen remove 1\nscreen remove 2\nwait 4\n" +
    kPresetSaved +
    "menu pick \"Show Snapshot Manager\"\n"
    "ui click \"Tilmora Snapshots\" \"snapshot.launch.p1\"\nwait 5\n";

const char* const kClosings[] = {"menu closed", "closed unanswered", "took \"", "picked \""};

class RefusedLineTest : public ProgramScriptTest {
protected:
    /// Runs `rows` after `before` as one run, then `after`; checks that each row printed its error
    /// and that nothing closed from the first row to the last.
    void checkRefused(const std::vector<Refused>& rows, const std::string& before, const std::string& after,
                      bool session, const std::string& desktop = "default") {
        std::string lines = before;
        for (const auto& row : rows)
            lines += std::string(row.given) + "\n";
        lines += after;
        if (session)
            runSession(lines, desktop);
        else
            run("desktop default\nprogram launch\n" + lines);
        const std::string shown = transcript();
        std::size_t from = shown.find(std::string("> ") + rows.front().given + "\n");
        ASSERT_NE(from, std::string::npos) << shown;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(std::string(rows[i].name) + ": " + rows[i].given);
            const std::string echo = std::string("> ") + rows[i].given + "\n";
            const std::size_t at = shown.find(echo, from);
            ASSERT_NE(at, std::string::npos) << shown;
            const std::size_t next = shown.find("\n> ", at + echo.size());
            // From the end of the previous row's echo to the next line's echo: a closing prints
            // before the echo of the line it was closed for.
            const std::string part =
                shown.substr(from, next == std::string::npos ? std::string::npos : next - from);
            EXPECT_NE(part.find(echo + "error: "), std::string::npos) << part;
            EXPECT_NE(part.find(rows[i].expected), std::string::npos) << part;
            for (const char* closing : kClosings)
                EXPECT_EQ(part.find(closing), std::string::npos) << part;
            from = at + echo.size();
        }
    }
};

TEST_F(RefusedLineTest, EveryCommandHasRefusedLinesInTheTable) {
    std::set<std::string> covered;
    for (const auto& row : kRefused)
        covered.insert(row.name);
    for (const auto& name : tilmora::CommandTable::builtIn().names())
        EXPECT_TRUE(covered.contains(name)) << name << " has no refused line";
}

// A refused line is only an error: the open status menu stays open with its highlight (Return
// picks the highlighted item), in a script and in a session.
TEST_F(RefusedLineTest, ARefusedLineLeavesTheOpenStatusMenuOpen) {
    for (const bool session : {false, true}) {
        SCOPED_TRACE(session ? "session" : "script");
        resetSharedInstances();
        checkRefused(withUnworkable(kRefused), kStart + kMenuOpen, "key return\n", session);
        EXPECT_NE(transcript().find("> key return\npicked \"Show Snap Bar\"\n"), std::string::npos)
            << transcript();
    }
}

// In a session the rename alert goes on waiting, its field as typed: Return then renames.
TEST_F(RefusedLineTest, ARefusedLineLeavesTheWaitingAlertWithItsFieldAsTyped) {
    checkRefused(withUnworkable(kRefused), kStart + kAlertWaits,
                 "key return\nwait 4\nexpect ui \"Tilmora Snapshots\" \"snapshot.name.p1\" text \"Neu\"\n",
                 true);
    EXPECT_NE(transcript().find("> key return\ntook \"Rename\" with text \"Neu\"\n"), std::string::npos)
        << transcript();
    EXPECT_EQ(transcript().find("expect failed"), std::string::npos) << transcript();
}

// The recorder's sheet for a reserved chord and the replacement-display prompt of a restore take
// the same rule.
TEST_F(RefusedLineTest, ARefusedLineLeavesTheRecordersSheetAndTheReplacementDisplayPromptWaiting) {
    const std::vector<Refused> rows = withUnworkable({
        {"defaults", "defaults writ X bool true", "unknown defaults command: writ"},
        {"app", "app launch com.nope", "application not installed: com.nope"},
        {"screen", "screen remove 99", "no display 99"},
        {"ui", "ui action \"nope:\"", "the program answers no selector nope:"},
    });
    // Behind the sheet, the preferences show: their recorders are refused to `ui type` too.
    auto sheetRows = rows;
    sheetRows.push_back({"ui", "ui type \"Preferences\" \"snap-right-half\" \"abc\"",
                         "\"snap-right-half\" in \"Preferences\" is not a text field"});
    checkRefused(
        sheetRows,
        kStart + "menu pick \"Preferences…\"\nui click \"Preferences\" \"snap-left-half\"\nkey cmd+shift+3\n",
        "key return\n", true);
    EXPECT_NE(transcript().find("> key return\ntook \"OK\"\n"), std::string::npos) << transcript();

    resetSharedInstances();
    checkRefused(rows, kReplacementPromptWaits, "key return\nwait 5\nshow alerts\n", true, "laptop-external");
    EXPECT_NE(transcript().find("answer none (answered at the console)\n"), std::string::npos)
        << transcript();
    EXPECT_EQ(transcript().find("cancelled"), std::string::npos) << transcript();
}

} // namespace

// A `ui` verb aimed at the waiting prompt's own window is the prompt's input, as a click on it is:
// it works the prompt and leaves it waiting until its button answers it.
TEST_F(RefusedLineTest, AUiVerbAimedAtTheWaitingPromptWorksIt) {
    const std::string radio = "Smart resize to fit all windows on new screen";
    runSession(kReplacementPromptWaits + "ui click \"Select Replacement Display\" \"" + radio +
                   "\"\nexpect ui \"Select Replacement Display\" \"" + radio +
                   "\" value \"1\"\nui click \"Select Replacement Display\" \"OK\"\nwait 5\nshow alerts\n",
               "laptop-external");
    EXPECT_EQ(transcript().find("expect failed"), std::string::npos) << transcript();
    EXPECT_EQ(transcript().find("error:"), std::string::npos) << transcript();
    EXPECT_EQ(transcript().find("cancelled"), std::string::npos) << transcript();
    EXPECT_NE(transcript().find("answer none (answered at the console)\n"), std::string::npos)
        << transcript();
}
