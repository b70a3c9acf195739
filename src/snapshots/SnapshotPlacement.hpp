#pragma once

#include "model/CanonicalText.hpp"
#include "model/DisplayId.hpp"
#include "model/Rect.hpp"
#include "model/WindowId.hpp"

#include <optional>
#include <string>
#include <tuple>

namespace tilmora {

/// Where one saved window of a snapshot goes: the display and the frame, and the live window
/// chosen for it when one was given and matched.
struct SnapshotPlacement {
    std::optional<WindowId> windowId;
    std::string bundleIdentifier;
    DisplayId targetDisplayId;
    /// Global coordinates: points, origin at the bottom-left of the primary display, y up.
    Rect targetFrame;

    /// Every field; `bundleIdentifier` (like the identifiers) as canonically equivalent Unicode.
    bool operator==(const SnapshotPlacement& o) const {
        return CanonicalText::equal(bundleIdentifier, o.bundleIdentifier) &&
               std::tie(windowId, targetDisplayId, targetFrame) ==
                   std::tie(o.windowId, o.targetDisplayId, o.targetFrame);
    }
};

} // namespace tilmora
