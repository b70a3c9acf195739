#include "platform/control/SharedInstances.hpp"
#include "support/ProgramScriptTest.hpp"
#include "support/TableRow.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// The status menu's "Show Snap Bar" item, worked as a person works it.
class SnapBarMenuTest : public ProgramScriptTest {
protected:
    /// A new desktop and program (the settings the program wrote stay).
    void fresh() {
        tilmora::ProgramHost::shared().reset();
        platform::SharedInstances::resetAll();
        restoreFixture();
    }
    /// What each `ui windows` of the transcript says of the snap bar ("visible" or "hidden"), in
    /// order.
    std::vector<std::string> snapBarStates() const {
        std::vector<std::string> states;
        static const std::regex line(R"(level \d+ (visible|hidden)[^\n]* named "snap bar")");
        const std::string text = transcript();
        for (auto at = std::sregex_iterator(text.begin(), text.end(), line); at != std::sregex_iterator(); ++at)
            states.push_back((*at)[1]);
        return states;
    }
    /// The first `x y` pair the transcript prints after `label` (numbers as the console prints them).
    std::string pointAfter(const std::string& label) const {
        std::smatch match;
        const std::string text = transcript();
        if (!std::regex_search(text, match, std::regex(label + R"( ([\d.]+) ([\d.]+))"))) return {};
        return match[1].str() + " " + match[2].str();
    }
};

// "Show Snap Bar" hides the shown bar by each road a person takes: a pick, a click on the item at
// once after the click on the status icon (while the bar still slides out from the menu's opening)
// and after a wait, a pick after a launch that showed the bar. The bar stays hidden as the pointer
// then moves where it would bring it back, and ⌃⌥B shows it again.
TEST_F(SnapBarMenuTest, ShowSnapBarHidesTheShownBarByEveryRoad) {
    // The status icon's click point, from `show screens`, and the item's row in the menu it opens.
    std::string icon, menu;
    {
        tilmora::DesktopConsole console(out);
        console.runString("desktop default\nprogram launch\nshow screens\n");
        icon = pointAfter("click at");
        ASSERT_FALSE(icon.empty()) << transcript();
        out.str("");
        console.runString("mouse click " + icon + "\n");
        menu = transcript();
    }
    std::smatch row;
    ASSERT_TRUE(std::regex_search(menu, row, std::regex(R"(Show Snap Bar\t[^\n]* frame ([\d.]+) ([\d.]+) ([\d.]+) ([\d.]+))")))
        << menu;
    std::ostringstream centre;
    centre << std::stod(row[1]) + std::stod(row[3]) / 2 << " " << std::stod(row[2]) + std::stod(row[4]) / 2;
    const std::string item = centre.str();

    const std::string shown = "defaults write WMSnapBarVisible bool false\nprogram launch\n"
                              "menu pick \"Show Snap Bar\"\nwait 1\n";
    using Row = testsupport::TableRow<std::string, const char*>;
    const std::vector<Row> rows = {
        {"menu pick", shown + "menu pick \"Show Snap Bar\"\n", nullptr},
        {"click at once after the icon's", shown + "mouse click " + icon + "\nmouse click " + item + "\n", nullptr},
        {"click after a wait", shown + "mouse click " + icon + "\nwait 1\nmouse click " + item + "\n", nullptr},
        {"menu pick after a launch that showed the bar",
         shown + "program quit\nprogram launch\nwait 1\nmenu pick \"Show Snap Bar\"\n", nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        fresh();
        EXPECT_EQ(runScript("desktop default\n" + r.given +
                            "wait 2\nui windows\nexpect menu \"Show Snap Bar\" unchecked\n"
                            "mouse move 700 872\nwait 1\nmouse move 705 872\nwait 1\nui windows\n"
                            "key ctrl+alt+b\nwait 1\nui windows\nexpect menu \"Show Snap Bar\" checked\n"),
                  0)
            << transcript();
        EXPECT_EQ(snapBarStates(), (std::vector<std::string>{"hidden", "hidden", "visible"})) << transcript();
    }
}

} // namespace
