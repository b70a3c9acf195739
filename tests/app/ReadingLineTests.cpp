#include "support/ProgramScriptTest.hpp"

#include <gtest/gtest.h>

#include <string>

using tilmora::DesktopConsole;

namespace {

/// Lines that only read the status menu (`menu`, `expect menu`) read it as a click on the icon
/// would build it, without opening it, and read the display they name.
class ReadingLineTest : public ProgramScriptTest {
protected:
    /// What the console printed after the (first) echo of `line`, up to the next echo.
    std::string after(const std::string& line) const {
        const std::string text = out.str();
        const auto at = text.find("> " + line + "\n");
        if (at == std::string::npos) return "(no line " + line + ")";
        const auto start = at + line.size() + 3;
        const auto end = text.find("\n> ", start - 1);
        return text.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
    }
};

TEST_F(ReadingLineTest, ReadingTheMenuLeavesTheSnapBarAndThePointerWhereTheyAre) {
    // The bar at 27.5 773 1385 82 before and right after each reading line (a bar that hid for a
    // menu shows again moving back from above the display).
    const int status =
        runScript("desktop default\nmouse move 700 840\nprogram launch\n"
                  "menu pick \"Show Snap Bar\"\nwait 1\nexpect pointer 700 840\nui windows\n"
                  "expect menu \"Left Half\" unchecked\nexpect menu \"Left Half\" unchecked\nui windows\n"
                  "menu \"Quarters\"\nui windows\nmenu display 2\nui windows\n");
    EXPECT_EQ(status, DesktopConsole::exitOk) << out.str();
    const std::string bar =
        "window 103 \"\" frame 27.5 773.0 1385.0 82.0 level 3 visible named \"snap bar\"\n";
    std::size_t bars = 0;
    for (auto at = out.str().find("named \"snap bar\""); at != std::string::npos;
         at = out.str().find("named \"snap bar\"", at + 1))
        ++bars;
    EXPECT_EQ(bars, 4u) << out.str();
    std::size_t unmoved = 0;
    for (auto at = out.str().find(bar); at != std::string::npos; at = out.str().find(bar, at + 1))
        ++unmoved;
    EXPECT_EQ(unmoved, 4u) << out.str();
    EXPECT_EQ(out.str().find("menu closed"), std::string::npos) << out.str();
}

TEST_F(ReadingLineTest, ADisplayNumberReadsThatDisplaysMenuAndAnOpenMenuStaysOpen) {
    const int status = runScript("desktop default\nprogram launch\nmenu pick \"Grid 3 × 3\" display 1\n"
                                 "mouse click 1252 887\n"                           // line 4
                                 "expect menu \"Grid 3 × 3\" checked\n"             // the open menu: passes
                                 "expect menu \"Grid 3 × 3\" checked display 1\n"   // passes
                                 "expect menu \"Grid 3 × 3\" checked display 2\n"   // line 7 fails
                                 "expect menu \"Grid 3 × 3\" unchecked display 2\n" // passes
                                 "expect menu \"Left Half\" present display 99\n"   // line 9: error
                                 "menu display 99\nmenu pick \"Right Half\" display 99\n" // 10, 11: errors
                                 "ui windows\n");
    EXPECT_EQ(status, DesktopConsole::exitExpectFailed) << out.str();
    EXPECT_NE(out.str().find(
                  "expect failed: line 7: menu \"Grid 3 × 3\"\n  expected: checked\n  actual:   unchecked\n"),
              std::string::npos)
        << out.str();
    for (const char* line : {"9", "10", "11"})
        EXPECT_NE(out.str().find(std::string("error: line ") + line + ": no display 99\n"), std::string::npos)
            << line << "\n"
            << out.str();
    EXPECT_NE(after("ui windows").find("named \"menu\""), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("menu closed"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("failed: 1 of 4 expects, 3 errors"), std::string::npos) << out.str();
}

} // namespace
