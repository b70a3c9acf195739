#include "support/DesktopTest.hpp"

#include "platform/control/DisplayRange.hpp"
#include "platform/control/SimDesktop.hpp"
#include "platform/control/SimScheduler.hpp"
#include "platform/desktop/NSScreen.hpp"
#include "platform/foundation/Error.hpp"
#include "support/DesktopBuilders.hpp"
#include "support/TableRow.hpp"

#include <cmath>
#include <functional>
#include <vector>

using namespace platform;

namespace {

DisplaySpec rangeSpec(CGRect frame, std::optional<CGRect> visible = {}, double scale = 1) {
    DisplaySpec spec;
    spec.displayID = 3;
    spec.frame = frame;
    spec.visibleFrame = visible;
    spec.backingScaleFactor = scale;
    return spec;
}

} // namespace

TEST_F(DesktopTest, DisplaysOutsideTheRangeAreRefusedOnEveryPathAndChangeNothing) {
    const double nan = std::nan("");
    const testsupport::TableRow<DisplaySpec, const char*> rows[] = {
        {"at the edges of the range", rangeSpec({-1e9, 1e9, 1e6, 1e6}, CGRect{-1e9, 1e9, 1e6, 1e6}, 16), ""},
        {"x far away", rangeSpec({1e20, 0, 100, 100}), "frame x 1e+20: must be within ±1e9 points"},
        {"y just past", rangeSpec({0, -1000000001, 100, 100}),
         "frame y -1000000001.0: must be within ±1e9 points"},
        {"x not a number", rangeSpec({nan, 0, 100, 100}), "frame x nan: must be within ±1e9 points"},
        {"width too large", rangeSpec({0, 0, 3e38, 100}),
         "frame width 3e+38: must be above 0 and at most 1e6 points"},
        {"height zero", rangeSpec({0, 0, 100, 0}),
         "frame height 0.0: must be above 0 and at most 1e6 points"},
        {"visible far away", rangeSpec({0, 0, 100, 100}, CGRect{1e308, 0, 100, 100}),
         "visible x 1e+308: must be within ±1e9 points"},
        {"visible without height", rangeSpec({0, 0, 100, 100}, CGRect{0, 0, 100, 0}), ""},
        {"visible of negative width", rangeSpec({0, 0, 100, 100}, CGRect{0, 0, -1, 10}),
         "visible width -1.0: must be from 0 to 1e6 points"},
        {"scale too large", rangeSpec({0, 0, 100, 100}, {}, 100),
         "scale 100.0: must be above 0 and at most 16"},
        {"scale zero", rangeSpec({0, 0, 100, 100}, {}, 0), "scale 0.0: must be above 0 and at most 16"},
    };
    desk().useLaptop();
    const auto before = NSScreen::screens();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string expected = row.expected;
        EXPECT_EQ(DisplayRange::problem(row.given).value_or(""), expected);
        if (expected.empty()) continue;
        // Each way of putting a display on the desktop refuses it, naming it, and leaves the
        // desktop as it was.
        auto refuses = [&](const char* path, const char* display, auto change) {
            try {
                change();
                ADD_FAILURE() << path << " took it";
            } catch (const Error& e) {
                EXPECT_EQ(std::string(e.what()), std::string(display) + ": " + expected) << path;
            }
        };
        refuses("addDisplay", "display 3", [&] { desk().addDisplay(row.given); });
        refuses("updateDisplay", "display 1", [&] { desk().updateDisplay(1, row.given); });
        if (row.given.backingScaleFactor == 1)
            refuses("setDisplayFrame", "display 1",
                    [&] { desk().setDisplayFrame(1, row.given.frame, row.given.visibleFrame); });
        SimScheduler::shared().runFor(1); // past the screen list's lag
        const auto after = NSScreen::screens();
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(after[0].frame(), before[0].frame());
        EXPECT_EQ(after[0].visibleFrame(), before[0].visibleFrame());
    }
}

TEST_F(DesktopTest, EveryDisplayStaysWithinTheRangeOfTheMainDisplaysOriginWhateverChanges) {
    struct Row {
        const char* name;
        std::vector<CGRect> frames; ///< displays 1, 2, ... in order, main first
        std::function<void()> change;
        const char* refusal; ///< empty: the change is made
    };
    const Row rows[] = {
        {"the main display removed between two far displays",
         {{0, 0, 1000, 1000}, {9e8, 0, 1000, 1000}, {-9e8, 0, 1000, 1000}},
         [] { SimDesktop::shared().removeDisplay(1); },
         "display 1 cannot be removed: display 3 would lie outside the range: frame x -1800000000.0: must be "
         "within ±1e9 points of the main display's origin"},
        {"the main display's removal checked between two far displays",
         {{0, 0, 1000, 1000}, {9e8, 0, 1000, 1000}, {-9e8, 0, 1000, 1000}},
         [] { SimDesktop::shared().checkRemoveDisplay(1); },
         "display 1 cannot be removed: display 3 would lie outside the range: frame x -1800000000.0: must be "
         "within ±1e9 points of the main display's origin"},
        {"the main display removed with the others near",
         {{0, 0, 1000, 1000}, {1000, 0, 1000, 1000}, {-5e8, -5e8, 1000, 1000}},
         [] { SimDesktop::shared().removeDisplay(1); },
         ""},
        {"another display removed", {{0, 0, 1000, 1000}, {9e8, 0, 1000, 1000}, {-9e8, 0, 1000, 1000}},
         [] { SimDesktop::shared().removeDisplay(3); }, ""},
        {"the main display moved away from another",
         {{0, 0, 1000, 1000}, {-9e8, 0, 1000, 1000}},
         [] { SimDesktop::shared().setDisplayFrame(1, {9e8, 0, 1000, 1000}); },
         "display 1: display 2 would lie outside the range: frame x -1800000000.0: must be within ±1e9 points of "
         "the main display's origin"},
        {"the main display moved within reach",
         {{0, 0, 1000, 1000}, {-9e8, 0, 1000, 1000}},
         [] { SimDesktop::shared().setDisplayFrame(1, {-1000, 0, 1000, 1000}); },
         ""},
        {"the first display of an empty desktop, away from the origin",
         {},
         [] { SimDesktop::shared().addDisplays({testsupport::displaySpec(1, "Far", {9e8, 9e8, 1000, 1000}, 1),
                                                testsupport::displaySpec(2, "Left", {-5e7, 9e8, 1000, 1000}, 1)}); },
         ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SimDesktop::clear();
        std::vector<DisplaySpec> specs;
        for (std::size_t i = 0; i < row.frames.size(); ++i)
            specs.push_back(testsupport::displaySpec(std::uint32_t(i + 1), "Display", row.frames[i], 1));
        desk().addDisplays(specs);
        const auto before = desk().displayIDs();
        try {
            row.change();
            EXPECT_STREQ("", row.refusal);
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), row.refusal);
            EXPECT_EQ(desk().displayIDs(), before);
        }
        SimScheduler::shared().runFor(1);
        const auto screens = NSScreen::screens();
        ASSERT_FALSE(screens.empty());
        EXPECT_EQ(screens[0].frame().origin, (CGPoint{0, 0}));
        for (const auto& screen : screens) {
            EXPECT_LE(std::abs(screen.frame().minX()), DisplayRange::maximumCoordinate) << screen.localizedName();
            EXPECT_LE(std::abs(screen.frame().minY()), DisplayRange::maximumCoordinate) << screen.localizedName();
        }
    }
}
