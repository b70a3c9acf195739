// "Reset Snapped Windows" writes its lines only once a snapshot save (or a restore, or the
// preferences' Save) has turned the window operations' verbose switch on: the launch leaves it off.
#include "platform/control/SimDesktop.hpp"
#include "support/ProgramScriptTest.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

class ResetSnappedWindowsLogTest : public ProgramScriptTest {
protected:
    /// The lines of `text` that hold `part`.
    static std::vector<std::string> linesWith(const std::string& text, const std::string& part) {
        std::vector<std::string> found;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (line.find(part) != std::string::npos) found.push_back(line);
        return found;
    }
    int prompts() { return platform::SimDesktop::shared().accessibilityPrompts(); }

    const std::string reset = "menu pick \"Reset Snapped Windows\"\nwait 2\n";
    const std::string snapped = "com.apple.TextEdit \"Untitled\" frame 0.0 0.0 720.0 875.0 space 1\n";
};

TEST_F(ResetSnappedWindowsLogTest, AResetWithoutTrustPromptsAndLogsOnlyAfterASave) {
    tilmora::DesktopConsole console(out);
    more(console, "desktop default\nprogram launch\nkey ctrl+opt+left\npermission accessibility denied\n");
    const int before = prompts();
    more(console, reset);
    EXPECT_EQ(prompts(), before + 1);
    const std::string launchLog = more(console, "show log\n");
    EXPECT_EQ(linesWith(launchLog, "[RESET]"), std::vector<std::string>{}) << launchLog;
    EXPECT_EQ(linesWith(launchLog, "SpacesService configured"), std::vector<std::string>{}) << launchLog;
    EXPECT_EQ(more(console, "show windows\n"), "> show windows\n" + snapped);

    more(console, "permission accessibility granted\nmenu pick \"Show Snapshot Manager\"\n"
                  "ui type \"Tilmora Snapshots\" \"snapshot.nameField\" \"Desk\"\n"
                  "ui click \"Tilmora Snapshots\" \"snapshot.save\"\nwait 4\n"
                  "permission accessibility denied\nshow log\n");
    more(console, reset);
    EXPECT_EQ(prompts(), before + 2);
    const std::string resetLog = more(console, "show log\n");
    const auto resetLines = linesWith(resetLog, "[RESET]");
    ASSERT_EQ(resetLines.size(), 1u) << resetLog;
    // After the "[HH:mm:ss.SSS] " stamp.
    EXPECT_EQ(resetLines[0].substr(15), "[RESET] Resetting 1 window(s) for bundle com.apple.TextEdit")
        << resetLog;
    EXPECT_EQ(linesWith(resetLog, "Reset window"), std::vector<std::string>{}) << resetLog;
    EXPECT_EQ(more(console, "show windows\n"), "> show windows\n" + snapped);
}

} // namespace
