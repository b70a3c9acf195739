#include "support/ProgramScriptTest.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The rename alert of a snapshot "Desk" saved in the snapshot manager, waiting in a session; the
// row's Rename button is at 988 616 once the save's toast has gone.
const std::string kRenameAlertWaits = "menu pick \"Show Snapshot Manager\"\n"
                                      "ui type \"Tilmora Snapshots\" \"snapshot.nameField\" \"Desk\"\n"
                                      "ui click \"Tilmora Snapshots\" \"snapshot.save\"\n"
                                      "wait 4\n"
                                      "mouse move 988 616\nmouse down\nmouse up\n";
// A click on the bare desktop (the external display): no application is in front after it.
const std::string kBareDesktopClick = "mouse click 2000 500\n";
const std::string kRenameWaits = "the alert \"Rename Snapshot\" waits for its answer\n";

using WaitingAlertTest = ProgramScriptTest;

// While an alert waits the console says what waits when asked again, and says when the keys reach
// no one.
TEST_F(WaitingAlertTest, TheConsoleSaysWhatWaitsAndWhereTheKeysWent) {
    struct Row {
        const char* name;
        std::string lines;
        std::vector<std::string> shown;
        std::vector<std::string> notShown;
    };
    const std::vector<Row> rows = {
        {"show alerts, again",
         "show alerts\nshow alerts\n",
         {"answer none\n" + kRenameWaits + "> show alerts\n" + kRenameWaits},
         {}},
        {"a key after a click on the bare desktop",
         kBareDesktopClick + "key a\nshow alerts\n",
         {"> key a\nno application is in front: the keys went nowhere\n> show alerts\n" + kRenameWaits},
         {}},
        {"a key with the alert in front", "key a\n", {}, {"went nowhere"}},
        {"a chord of the program after a click on the bare desktop",
         kBareDesktopClick + "key ctrl+opt+left\n",
         {},
         {"went nowhere"}},
        {"a Desktop chord after a click on the bare desktop",
         kBareDesktopClick + "key ctrl+right\n",
         {},
         {"went nowhere"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        resetSharedInstances();
        runSession(kRenameAlertWaits + row.lines);
        for (const auto& text : row.shown)
            EXPECT_NE(transcript().find(text), std::string::npos) << text << "\n" << transcript();
        for (const auto& text : row.notShown)
            EXPECT_EQ(transcript().find(text), std::string::npos) << text << "\n" << transcript();
    }
}

} // namespace
