#pragma once

#include "model/CanonicalText.hpp"
#include "model/DisplayId.hpp"
#include "model/Rect.hpp"

#include <optional>
#include <string>
#include <tuple>

namespace tilmora {

/// One saved window of a snapshot definition. Not validated.
/// JSON: {"bundleIdentifier": string, "windowTitlePattern": string, "displayId": DisplayId,
/// "normalizedFrame": Rect}, each optional key left out when absent (null reads as absent).
struct SnapshotWindowMapping {
    /// Bundle identifier of the window's application; empty when the application has none.
    std::string bundleIdentifier;
    /// The saved window title; absent when the window had no title.
    std::optional<std::string> windowTitlePattern;
    /// The display the window was on (its decimal display number); absent when none was recorded.
    std::optional<DisplayId> displayId;
    /// The window's frame as fractions of its display, as the snapshot subsystem computes them;
    /// absent when no frame was recorded.
    std::optional<Rect> normalizedFrame;

    /// Every field; the texts as canonically equivalent Unicode.
    bool operator==(const SnapshotWindowMapping& o) const {
        return CanonicalText::equal(std::tie(bundleIdentifier, windowTitlePattern),
                                    std::tie(o.bundleIdentifier, o.windowTitlePattern)) &&
               std::tie(displayId, normalizedFrame) == std::tie(o.displayId, o.normalizedFrame);
    }
};

platform::Json toJson(const SnapshotWindowMapping& mapping);
SnapshotWindowMapping fromJson(const platform::Json& json, std::type_identity<SnapshotWindowMapping>);

} // namespace tilmora
