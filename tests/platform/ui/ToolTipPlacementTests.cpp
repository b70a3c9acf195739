// Where a tooltip shows: beside the pointer, below and to its right, on the display the pointer
// is on, after the pointer has rested a second; drawn by the screen capture.
#include "UiTestFixture.hpp"

#include "platform/control/ScreenCapture.hpp"
#include "platform/control/SimInput.hpp"
#include "platform/ui/ToolTips.hpp"
#include "platform/ui/Window.hpp"

#include <optional>
#include <vector>

using namespace platform::ui;
using platform::CGPoint;
using platform::SimDesktop;
using platform::SimInput;

class ToolTipPlacementTest : public UiTest {};

TEST_F(ToolTipPlacementTest, ShowsBelowRightOfThePointerKeptOnItsDisplay) {
    // The laptop (0 0 1440 900) with the external display (1440 0 1920 1080) on its right, each
    // covered by a panel whose content has a tooltip.
    SimDesktop::shared().useLaptopWithExternal();
    std::string longText = "A";
    for (int i = 0; i < 12; ++i)
        longText += " long tooltip";
    std::vector<std::shared_ptr<Window>> panels;
    for (const Rect frame : {Rect{0, 0, 1440, 900}, Rect{1440, 0, 1920, 1080}}) {
        auto panel = std::make_shared<Window>(frame, StyleMask::borderless);
        panel->allowsToolTipsWhenApplicationIsInactive = true;
        panel->contentView()->toolTip = frame.minX() == 0 ? "Tip" : longText;
        panel->orderFront();
        panels.push_back(panel);
    }
    struct Case {
        const char* name;
        CGPoint pointer;
        // The edges the tooltip's frame must have (global points), where given.
        std::optional<double> left, right, top, bottom;
    };
    const std::vector<Case> cases = {
        {"the middle of the laptop: right of and below the pointer", {700, 500}, 710, {}, 478, {}},
        {"at the laptop's right edge: moved left, not onto the external display", {1435, 500}, {}, 1440, 478, {}},
        {"at the laptop's bottom: above the pointer", {700, 10}, 710, {}, {}, 14},
        {"at the laptop's bottom-right corner", {1439, 2}, {}, 1440, {}, 6},
        {"on the external display, at its left edge", {1441, 1000}, 1451, {}, 978, {}},
    };
    auto& tips = ToolTips::shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimInput::shared().moveMouse(c.pointer);
        advance(0.99);
        EXPECT_EQ(tips.window(), nullptr);
        advance(0.01);
        ASSERT_NE(tips.window(), nullptr);
        const Rect f = tips.window()->frame();
        EXPECT_DOUBLE_EQ(f.minX(), c.left.value_or(f.minX()));
        EXPECT_DOUBLE_EQ(f.maxX(), c.right.value_or(f.maxX()));
        EXPECT_DOUBLE_EQ(f.maxY(), c.top.value_or(f.maxY()));
        EXPECT_DOUBLE_EQ(f.minY(), c.bottom.value_or(f.minY()));
        tips.dismiss();
    }
    // A long text is set in lines of at most 300 points, inside 4 points of room on each side.
    SimInput::shared().moveMouse({2000, 500});
    advance(1);
    ASSERT_NE(tips.window(), nullptr);
    EXPECT_EQ(tips.text(), longText);
    EXPECT_LE(tips.window()->frame().width(), ToolTipWindow::maximumTextWidth + 2 * ToolTipWindow::padding);
    EXPECT_GT(tips.window()->frame().height(), 2 * tips.window()->label()->lineHeight());
    // The screen capture draws it over the panel below it: its background inside its border.
    const Rect f = tips.window()->frame();
    const auto pixel = ScreenCapture::capture().pixelAt({f.minX() + 2, f.minY() + 2});
    ASSERT_TRUE(pixel);
    EXPECT_EQ(*pixel, ScreenPicture::Pixel::of(tips.window()->backgroundColor)) << pixel->description();
}
