// Tooltips as a desktop shows them: once the pointer has rested 1 s on an element that has one,
// beside the pointer; gone when the pointer moves off it, a button goes down or a key is pressed;
// never in the way of a click.
#include "support/ToolTipSessionTest.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

/// An element that has a tooltip: the lines that bring it (after the program's launch), the point
/// where the pointer rests on it, another point on it and one off it, and the tooltip's text (""
/// when none may show there).
struct ElementCase {
    const char* name;
    std::string setup;
    std::string at;
    std::string alsoOn;
    std::string off;
    std::string text;
};

void PrintTo(const ElementCase& c, std::ostream* os) {
    *os << c.name;
}

/// Lines of the session, then whether a tooltip shows after them.
struct Step {
    std::string lines;
    bool shows;
};

class ToolTipTableTest : public ToolTipSessionTest, public ::testing::WithParamInterface<ElementCase> {};

TEST_P(ToolTipTableTest, ShowsAfterASecondsRestAndHidesOnAMoveOffAPressOrAKey) {
    const ElementCase& c = GetParam();
    std::vector<Step> steps = {{"mouse move " + c.at + "\nwait 0.9", false}, {"wait 0.1", !c.text.empty()}};
    if (c.text.empty()) {
        steps.push_back({"wait 1", false});
    } else {
        steps.insert(steps.end(), {
                                      {"mouse move " + c.alsoOn, true}, // a move on the element keeps it
                                      {"mouse move " + c.off, false},
                                      {"mouse move " + c.at + "\nwait 1", true},
                                      {"key f13", false},
                                      {"mouse move " + c.alsoOn + "\nwait 1", true},
                                      {"mouse down", false},
                                  });
    }
    std::string lines = c.setup;
    for (const auto& step : steps)
        lines += step.lines + "\nui show \"tooltip\"\n";
    runSession(lines + "mouse up\n");
    const auto shown = toolTipsShown(transcript());
    ASSERT_EQ(shown.size(), steps.size()) << transcript();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (!steps[i].shows) {
            EXPECT_EQ(shown[i], std::nullopt) << "after " << steps[i].lines;
        } else if (!shown[i]) {
            ADD_FAILURE() << "no tooltip after " << steps[i].lines << "\n" << transcript();
        } else {
            EXPECT_EQ(shown[i]->rfind(labelOf(c.text), 0), 0U) << "after " << steps[i].lines << ": " << *shown[i];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Elements, ToolTipTableTest,
    ::testing::Values(
        ElementCase{"a snap-bar icon with the program behind TextEdit", ToolTipSessionTest::snapBarShown(),
                    ToolTipSessionTest::maximizeIcon, "673 833", "689.5 831", "Maximize the window"},
        ElementCase{"a snapshot row's name with the program in front", ToolTipSessionTest::snapshotSaved(),
                    ToolTipSessionTest::firstRowName, "431 618", "429 580", "TextEdit"},
        ElementCase{"a snapshot row's name with no application in front (a click on the bare desktop)",
                    ToolTipSessionTest::snapshotSaved() + "mouse click 1300 300\n",
                    ToolTipSessionTest::firstRowName, "431 618", "429 580", ""},
        ElementCase{"an item of the open status menu", "mouse click 1252 888\n",
                    ToolTipSessionTest::activeDisplayItem, "1290 762", "1275 740",
                    "Grid presets and layouts apply only to the display you are working on."}));

class ToolTipClickTest : public ToolTipSessionTest {};

TEST_F(ToolTipClickTest, AClickWhereATooltipShowsReachesTheElementUnderIt) {
    // Resting on the Left Half icon's left edge, the tooltip covers the middle of the second row's
    // Bottom Right Sixth icon (45.5 783 28 28), where `ui click` presses it.
    runSession(snapBarShown() + "mouse move " + leftHalfIconEdge + "\nwait 1\nui windows\n" +
               "ui click \"snap bar\" \"bottomRightSixth\"\nui show \"tooltip\"\nwait 1\n"
               "expect pointer 59.5 797\nexpect window com.apple.TextEdit \"Untitled\" frame 960 0 480 437.5\n");
    const std::string& said = transcript();
    EXPECT_NE(said.find(" frame 56.0 787.0 189.0 22.0 level 200 visible named \"tooltip\"\n"), std::string::npos)
        << said;
    const std::string clicked = said.substr(said.find("> ui click"));
    EXPECT_EQ(clicked.find("covered"), std::string::npos) << said;
    EXPECT_EQ(toolTipsShown(said), std::vector<std::optional<std::string>>{std::nullopt}) << said;
    EXPECT_EQ(said.find("expect failed"), std::string::npos) << said;
}

} // namespace
