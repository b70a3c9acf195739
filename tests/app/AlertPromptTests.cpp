#include "support/ProgramScriptTest.hpp"
#include "support/WindowLayoutCheck.hpp"

#include "platform/control/UISimulator.hpp"
#include "platform/ui/Cursor.hpp"
#include "snapshots/PersistenceController.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A snapshot "Desk" saved in the snapshot manager on the default desktop; its toast has gone, so
// that nothing covers the row, whose Rename button is at 988 616.
const std::string kSaved = "menu pick \"Show Snapshot Manager\"\n"
                           "ui type \"Tilmora Snapshots\" \"snapshot.nameField\" \"Desk\"\n"
                           "ui click \"Tilmora Snapshots\" \"snapshot.save\"\n"
                           "wait 4\n";
const std::string kClickRename = "mouse move 988 616\nmouse down\nmouse up\n";
// The alert's text field (past the end of its text: the insertion point goes to the end) and its
// Rename button, at the frames the alert prints.
const std::string kClickField = "mouse move 700 556\nmouse down\nmouse up\n";
const std::string kClickRenameButton = "mouse move 869 513\nmouse down\nmouse up\n";
// Laid out as a desktop lays out an alert: the texts, then the field (it has the keys, its text
// selected), then the buttons at the bottom right, "Rename" (the default) rightmost.
const std::string kAlert =
    "alert \"Rename Snapshot\" frame 510.0 482.0 420.0 152.0 (Return: \"Rename\", Escape: \"Cancel\")\n"
    "  label \"Rename Snapshot\" frame 530.0 598.0 380.0 16.0\n"
    "  label \"Enter a new name for the snapshot 'Desk':\" frame 530.0 576.0 380.0 14.0\n"
    "  textField value=\"Desk\" frame 530.0 544.0 300.0 24.0 selection 0 4\n"
    "  button \"Cancel\" frame 734.0 502.0 82.0 22.0\n"
    "  button \"Rename\" frame 828.0 502.0 82.0 22.0\n";
const std::string kWaits = "the alert \"Rename Snapshot\" waits for its answer";

struct PromptCase {
    const char* name;
    std::string lines;
    /// The snapshot's name afterwards.
    const char* renamedTo;
    /// What the transcript holds.
    std::vector<std::string> shown;
    /// What it does not hold.
    std::vector<std::string> notShown;
};

class AlertPromptTest : public ProgramScriptTest {
protected:
    /// Runs each case (after `kSaved`) on a fresh platform, in a session or as a script, and checks the
    /// snapshot's name and the transcript.
    void checkPrompts(const std::vector<PromptCase>& cases, bool session) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const auto& c = cases[i];
            SCOPED_TRACE(c.name);
            resetSharedInstances();
            // The folders stay from case to case: each case's snapshot is the newest, in the top row.
            const std::string expectName = "wait 4\nexpect ui \"Tilmora Snapshots\" \"snapshot.name.p" +
                                           std::to_string(i + 1) + "\" text \"" + c.renamedTo + "\"\n";
            const std::string lines = kSaved + c.lines + expectName;
            const int status = session ? runSession(lines) : run("desktop default\nprogram launch\n" + lines);
            EXPECT_EQ(status, 0) << transcript();
            for (const auto& text : c.shown)
                EXPECT_NE(transcript().find(text), std::string::npos) << text << "\n" << transcript();
            for (const auto& text : c.notShown)
                EXPECT_EQ(transcript().find(text), std::string::npos) << text << "\n" << transcript();
        }
    }
};

// A script keeps its rule: with no answer queued the alert takes its first button, now printed
// with the answer it took; a queued answer still answers it.
TEST_F(AlertPromptTest, AScriptPrintsTheAlertAndTheAnswerItTook) {
    const std::vector<PromptCase> cases = {
        {"no answer queued; expect alert reads its buttons and its frame",
         kClickRename + "expect alert \"Cancel\"\nexpect alert \"Rename Snapshot\" frame 510 482 420 152\n",
         "Desk",
         {"> mouse up\n" + kAlert + "took \"Rename\": no answer queued\n"},
         {kWaits}},
        {"an answer queued before the click",
         "alert answer \"Rename\" text \"Büro\"\n" + kClickRename,
         "Büro",
         {kAlert + "took \"Rename\" with text \"Büro\": alert answer \"Rename\" text \"Büro\" (line 7)\n"},
         {kWaits}},
        {"an answer by number",
         "alert answer 2\n" + kClickRename,
         "Desk",
         {"took \"Cancel\": alert answer 2 (line 7)\n"},
         {}},
    };
    checkPrompts(cases, false);
}

// In a session the alert stays open over the next lines until the person answers it: a click in
// its field, typing and a click on a button, Return, Escape, or an answer given now; a queued
// answer still answers it at once; a command that is not the alert's closes it first.
TEST_F(AlertPromptTest, ASessionLetsThePersonAnswerTheAlert) {
    const std::vector<PromptCase> cases = {
        {"a click in the field, cmd+A, typing and a click on Rename",
         kClickRename + kClickField + "key cmd+a\ntype \"Büro\"\n" + kClickRenameButton,
         "Büro",
         {"> mouse up\n" + kAlert + kWaits,
          "> type \"Büro\"\n> mouse move 869 513\n> mouse down\n> mouse up\ntook \"Rename\" with text \"Büro\"\n"},
         {"no answer queued"}},
        {"Escape takes Cancel",
         kClickRename + kClickField + "type \"2\"\nkey escape\n",
         "Desk",
         {"> key escape\ntook \"Cancel\"\n"},
         {}},
        {"Return takes Rename",
         kClickRename + kClickField + "type \"2\"\nkey return\n",
         "Desk2",
         {"> key return\ntook \"Rename\" with text \"Desk2\"\n"},
         {}},
        {"the field has the keys as it opens, its name selected: typing replaces it",
         kClickRename + "type \"Büro\"\nkey return\n",
         "Büro",
         {"> key return\ntook \"Rename\" with text \"Büro\"\n"},
         {}},
        {"cmd+A, typing and Return, with no click in the field",
         kClickRename + "key cmd+a\ntype \"Büro\"\nkey return\n",
         "Büro",
         {"> key return\ntook \"Rename\" with text \"Büro\"\n"},
         {}},
        {"an answer given while it waits",
         kClickRename + "show alerts\nalert answer 2\n",
         "Desk",
         {"> alert answer 2\ntook \"Cancel\": alert answer 2 (line 9)\n"},
         {}},
        {"an answer queued before",
         "alert answer \"Rename\" text \"Büro\"\n" + kClickRename,
         "Büro",
         {"took \"Rename\" with text \"Büro\""},
         {kWaits}},
        {"a command that reads leaves it open (`ui windows` names it); another closes it as Escape does, "
         "then runs",
         kClickRename + "ui windows\nmenu pick \"Maximize\"\n",
         "Desk",
         {kWaits, "> ui windows\nwindow ",
          " frame 510.0 482.0 420.0 152.0 level 8 visible key main named \"alert\"\n",
          "> menu pick \"Maximize\"\ntook \"Cancel\": closed unanswered\npicked \"Maximize\"\n"},
         {}},
    };
    checkPrompts(cases, true);
}

// A mistaken line is only an error: the alert goes on waiting with its field as typed, and an
// answer that does not fit it is never taken.
TEST_F(AlertPromptTest, ThePointerOverTheRowsRenameShowsThePointingHandUntilItLeaves) {
    tilmora::DesktopConsole console(out);
    more(console, "desktop default\nprogram launch\n" + kSaved);
    const struct {
        const char* line;
        const char* cursor;
        std::size_t pushed;
    } steps[] = {
        {"mouse move 988 616.5\n", "pointingHand", 1},
        {"mouse move 990 617\n", "pointingHand", 1},
        {"mouse move 700 300\n", "arrow", 0},
        {"mouse move 988 616.5\n", "pointingHand", 1},
        {"mouse move 100 100\n", "arrow", 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.line);
        more(console, step.line);
        EXPECT_EQ(platform::ui::Cursor::current(), step.cursor);
        EXPECT_EQ(platform::ui::UISimulator::cursorStackDepth(), step.pushed);
    }
}

TEST_F(AlertPromptTest, RefusedLinesLeaveTheAlertWaiting) {
    const std::string typed = kClickRename + kClickField + "key cmd+a\ntype \"Typo\"\n";
    const std::vector<PromptCase> cases = {
        {"a misspelt answer, a button it lacks, a mistyped command and verb, then Escape",
         typed + "alert answer \"Cancle\"\nalert answer 3\nshwo alerts\nui clik \"x\" \"y\"\nshow alerts\nkey escape\n",
         "Desk",
         {"> alert answer \"Cancle\"\nerror: line 13: alert answer \"Cancle\" does not fit the alert \"Rename "
          "Snapshot\": no button \"Cancle\" (buttons: \"Rename\", \"Cancel\")\n",
          "> alert answer 3\nerror: line 14: alert answer 3 does not fit the alert \"Rename Snapshot\": it has 2 buttons",
          "> shwo alerts\nerror: line 15: unknown command: shwo", "> ui clik \"x\" \"y\"\nerror: line 16: unknown ui command: clik",
          "answer none", "> key escape\ntook \"Cancel\"\n"},
         {"closed unanswered", "took \"Rename\""}},
        {"the field keeps what was typed",
         typed + "shwo alerts\nkey return\n",
         "Typo",
         {"> key return\ntook \"Rename\" with text \"Typo\"\n"},
         {"closed unanswered"}},
    };
    checkPrompts(cases, true);
}

// An alert brings the program to the front, at launch too, so that its keys reach it; it stays
// in front after the answer.
TEST_F(AlertPromptTest, AnAlertAtLaunchTakesTheKeys) {
    EXPECT_EQ(runSession("program quit\npermission accessibility denied\nprogram launch\nkey return\n"
                         "expect frontmost com.quorvane.Tilmora\n"),
              0);
    EXPECT_NE(transcript().find("> key return\ntook \"Open System Settings\"\n"), std::string::npos) << transcript();
    EXPECT_EQ(transcript().find("expect failed"), std::string::npos) << transcript();
}

// Every alert and sheet the program puts up prints each of its parts inside its frame: its texts
// wrapped to its width, nothing past its edges.
TEST_F(AlertPromptTest, EveryAlertOfTheProgramPrintsItsPartsInsideIt) {
    struct Case {
        const char* name;
        std::string lines;
    };
    const std::vector<Case> cases = {
        {"the Accessibility alert at launch", "permission accessibility denied\nprogram launch\n"},
        {"the Automation alert at launch", "permission automation denied\nprogram launch\n"},
        {"the rename alert", "program launch\n" + kSaved + kClickRename},
        {"the recorder's sheet for a reserved chord",
         "program launch\nmenu pick \"Preferences…\"\nui click \"Preferences\" \"snap-left-half\"\n"
         "key cmd+shift+3\n"},
    };
    const std::regex prompt(R"(\n(alert|sheet) ".*" frame (\S+) (\S+) (\S+) (\S+).*\n)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetSharedInstances();
        run("desktop default\n" + c.lines);
        const std::string shown = transcript();
        std::smatch first;
        ASSERT_TRUE(std::regex_search(shown, first, prompt)) << shown;
        const platform::CGRect frame{std::stod(first[2]), std::stod(first[3]), std::stod(first[4]),
                                     std::stod(first[5])};
        // The parts: the indented lines after the first.
        std::istringstream after(first.suffix().str());
        std::string parts;
        for (std::string line; std::getline(after, line) && line.starts_with("  ");)
            parts += line + "\n";
        EXPECT_GE(std::count(parts.begin(), parts.end(), '\n'), 3) << shown;
        std::string stray;
        for (const auto& line : testsupport::WindowLayoutCheck::outside(parts, frame))
            stray += line + "\n";
        EXPECT_EQ(stray, "");
    }
}

// The input ending while the alert waits closes it as Escape does, and ends the session.
TEST_F(AlertPromptTest, ASessionWhoseInputEndsWhileAnAlertWaitsClosesItAsEscapeDoes) {
    EXPECT_EQ(runSession(kSaved + kClickRename), 0);
    EXPECT_NE(
        transcript().find(kWaits + std::string(": a click on a button, key return, key escape, type, alert "
                                               "answer\ntook \"Cancel\": closed unanswered\n")),
        std::string::npos)
        << transcript();
}

// A name of 20 000 CJK characters, set in the store: the rename alert stays inside the laptop's
// visible frame, its prompt whole in a scroll view of its own that the wheel and `ui scroll` scroll
// (the alert waits on), and a click at the middle of its Cancel, where `ui show` prints it, answers
// it.
TEST_F(AlertPromptTest, TheRenameAlertOfAVeryLongNameStaysOnItsDisplay) {
    std::string name;
    for (unsigned i = 0; i < 20000; ++i) {
        const unsigned c = 0x4E00 + i;
        name += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                 static_cast<char>(0x80 | (c & 0x3F))};
    }
    {
        tilmora::PersistenceController store(false);
        store.viewContext().insertSnapshot()->name = name;
        store.viewContext().save();
    }
    EXPECT_EQ(runSession("menu pick \"Show Snapshot Manager\"\n" + kClickRename +
                         "ui show \"alert\"\nmouse move 700 500\nmouse scroll 200\nui show \"alert\"\n"
                         "ui scroll \"alert\" \"alert.text\" by -100\nui show \"alert\"\n"
                         "mouse click 775 31\nwait 1\nshow toasts\n"),
              0);
    const std::string shown = transcript();
    std::smatch alert;
    ASSERT_TRUE(std::regex_search(
        shown, alert, std::regex(R"(\nalert "Rename Snapshot" frame (\S+) (\S+) (\S+) (\S+).*\n)")))
        << shown.substr(0, 2000);
    const platform::CGRect frame{std::stod(alert[1]), std::stod(alert[2]), std::stod(alert[3]),
                                 std::stod(alert[4])};
    EXPECT_TRUE((platform::CGRect{0, 0, 1440, 875}).contains(frame)) << alert[0];
    // Its parts inside it, but for the prompt, which its scroll view shows in part.
    std::istringstream after(alert.suffix().str());
    std::string parts;
    for (std::string line; std::getline(after, line) && line.starts_with("  ");)
        parts += line + "\n";
    EXPECT_EQ(testsupport::WindowLayoutCheck::outside(parts, frame), std::vector<std::string>{});
    EXPECT_NE(parts.find("  scroll id=alert.text frame "), std::string::npos);
    EXPECT_NE(parts.find("\"Enter a new name for the snapshot '" + name + "':\" frame "), std::string::npos);
    EXPECT_NE(parts.find("  button \"Cancel\" frame 734.0 20.0 82.0 22.0\n"), std::string::npos) << parts;
    // As the alert showed, at `ui show` and after the wheel over the prompt moved it 200 points up.
    const std::regex prompt(R"(':" frame \S+ (\S+) \S+ \S+ scrolled-out\n)");
    std::vector<double> tops;
    for (auto it = std::sregex_iterator(shown.begin(), shown.end(), prompt); it != std::sregex_iterator();
         ++it)
        tops.push_back(std::stod((*it)[1]));
    ASSERT_EQ(tops.size(), 4u);
    EXPECT_EQ(tops[1], tops[0]);
    EXPECT_EQ(tops[2] - tops[1], 200);
    EXPECT_EQ(tops[3] - tops[2], -100);
    EXPECT_NE(shown.find("> mouse click 775 31\ntook \"Cancel\"\n"), std::string::npos);
    EXPECT_EQ(shown.find("Snapshot renamed"), std::string::npos);
}

// The program quitting by its chord while the alert waits closes the alert; the program's objects
// go once the click that brought the alert has returned, and it launches again.
TEST_F(AlertPromptTest, TheProgramQuittingWhileAnAlertWaitsClosesIt) {
    EXPECT_EQ(runSession(kSaved + kClickRename +
                         "key ctrl+opt+q\nexpect program stopped\nprogram launch\nexpect program running\n"),
              0)
        << transcript();
    EXPECT_NE(transcript().find("> key ctrl+opt+q\nclosed unanswered\n> expect program stopped\n"),
              std::string::npos)
        << transcript();
}

// Another modal window waits in a session too: Return presses its default button.
TEST_F(AlertPromptTest, ASessionLetsThePersonAnswerAModalWindow) {
    EXPECT_EQ(runSession("app install com.example.notes \"Notes\"\n"
                         "window open com.example.notes \"Todo\" 1600 200 900 600\n"
                         "menu pick \"Show Snapshot Manager\"\n"
                         "ui type \"Tilmora Snapshots\" \"snapshot.nameField\" \"Desk\"\n"
                         "ui click \"Tilmora Snapshots\" \"snapshot.save\"\n"
                         "wait 1\n"
                         "screen add none frame 3360 0 1600 1000 visible 3360 0 1600 975 name \"Studio\"\n"
                         "screen add 5 frame 4960 0 1280 800 visible 4960 0 1280 775 name \"Side\"\n"
                         "screen remove 1\nscreen remove 2\nwait 1\n"
                         "ui click \"Tilmora Snapshots\" \"snapshot.launch.p1\"\n"
                         "ui windows\nkey return\nwait 5\nshow alerts\nexpect alert \"Select Replacement Display\"\n",
                         "laptop-external"),
              0);
    const std::string waits = "the window \"Select Replacement Display\" waits for its answer";
    const std::string shown = transcript();
    EXPECT_NE(shown.find("window \"Select Replacement Display\" frame "), std::string::npos) << shown;
    EXPECT_NE(shown.find(waits), std::string::npos) << shown;
    EXPECT_LT(shown.find(waits), shown.find("> key return\n"));
    EXPECT_NE(shown.find("answer none (answered at the console)\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("cancelled"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("expect failed"), std::string::npos) << shown;
}

} // namespace
