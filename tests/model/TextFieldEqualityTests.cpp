// The text fields of the model's values compare as canonically equivalent Unicode, as the text
// identifiers do: a name typed with a composed "é" and one read back with "e" and a combining accent
// name the same thing.
#include "model/DisplayDescriptor.hpp"
#include "model/Layout.hpp"
#include "model/LayoutProfile.hpp"
#include "model/SnapshotDefinition.hpp"
#include "model/SnapshotWindowMapping.hpp"
#include "model/Tile.hpp"
#include "model/VeskPreset.hpp"
#include "model/VeskTile.hpp"
#include "model/WindowDescriptor.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tilmora;

namespace {

/// Whether two copies of `base`, one with each text put in by `set`, are equal.
template <class Value, class Set>
std::function<bool(const std::string&, const std::string&)> equalWith(Value base, Set set) {
    return [base, set](const std::string& a, const std::string& b) {
        Value x = base, y = base;
        set(x, a);
        set(y, b);
        return x == y;
    };
}

TEST(TextFieldEquality, CanonicallyEquivalentTextsMakeEqualValues) {
    const std::string composed = "Caf\xC3\xA9";    // U+00E9
    const std::string decomposed = "Cafe\xCC\x81"; // "e" + U+0301
    const Rect frame{0, 0, 0.5, 1};
    const DisplayId display("1");
    const Tile tile{TileId(platform::UUID()), display, frame, "Left"};
    const SnapshotWindowMapping mapping{"com.example.notes", "Notes", display, frame};
    const VeskTile veskTile{platform::UUID(), "Left", frame};
    const struct {
        const char* name;
        std::function<bool(const std::string&, const std::string&)> equal;
    } rows[] = {
        {"display name", equalWith(DisplayDescriptor{display, "Built-in", {0, 0, 1440, 900}, 2},
                                   [](auto& v, const std::string& t) { v.name = t; })},
        {"window bundle identifier",
         equalWith(
             WindowDescriptor{WindowId("1"), "com.example.notes", "Notes", display, frame, false, false},
             [](auto& v, const std::string& t) { v.bundleIdentifier = t; })},
        {"window title", equalWith(WindowDescriptor{WindowId("1"), "com.example.notes", "Notes", display,
                                                    frame, false, false},
                                   [](auto& v, const std::string& t) { v.windowTitle = t; })},
        {"layout name", equalWith(Layout{LayoutId(platform::UUID()), "Desk", display, {tile}},
                                  [](auto& v, const std::string& t) { v.name = t; })},
        {"tile label in a layout", equalWith(Layout{LayoutId(platform::UUID()), "Desk", display, {tile}},
                                             [](auto& v, const std::string& t) { v.tiles[0].label = t; })},
        {"mapping bundle identifier",
         equalWith(mapping, [](auto& v, const std::string& t) { v.bundleIdentifier = t; })},
        {"mapping title",
         equalWith(mapping, [](auto& v, const std::string& t) { v.windowTitlePattern = t; })},
        {"snapshot name", equalWith(SnapshotDefinition{SnapshotId(platform::UUID()),
                                                       "Desk",
                                                       platform::Date{1},
                                                       platform::Date{2},
                                                       {mapping},
                                                       std::nullopt,
                                                       std::nullopt},
                                    [](auto& v, const std::string& t) { v.name = t; })},
        {"profile name",
         equalWith(
             LayoutProfile{ProfileId(platform::UUID()), "Desk", MonitorConfigurationSignature({display}), {}},
             [](auto& v, const std::string& t) { v.name = t; })},
        {"grid preset name",
         equalWith(VeskPreset{platform::UUID(), "Desk", VeskPresetKind::grid, "1", {veskTile}, 1},
                   [](auto& v, const std::string& t) { v.name = t; })},
        {"preset tile name",
         equalWith(VeskPreset{platform::UUID(), "Desk", VeskPresetKind::grid, "1", {veskTile}, 1},
                   [](auto& v, const std::string& t) { v.tiles[0].name = t; })},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(row.equal(composed, decomposed));
        EXPECT_FALSE(row.equal(composed, "Cafe"));
    }
}

} // namespace
