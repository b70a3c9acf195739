#pragma once

#include "model/CanonicalText.hpp"
#include "model/DisplayId.hpp"
#include "model/Rect.hpp"
#include "model/WindowId.hpp"

#include <optional>
#include <string>
#include <tuple>

namespace tilmora {

/// Describes one window of another application, as its producer (the snapshot subsystem) captured it.
/// JSON: {"id": WindowId, "bundleIdentifier": string, "windowTitle": string,
/// "currentDisplayId": DisplayId (left out when absent; null reads as absent), "currentFrame": Rect,
/// "isMinimized": bool, "isFullscreen": bool}.
struct WindowDescriptor {
    WindowId id;
    /// Bundle identifier of the owning application.
    std::string bundleIdentifier;
    std::string windowTitle;
    /// The display the window is on; absent when none is known.
    std::optional<DisplayId> currentDisplayId;
    /// The window's frame as its producer captured it.
    Rect currentFrame;
    bool isMinimized;
    bool isFullscreen;

    /// Every field; the texts as canonically equivalent Unicode.
    bool operator==(const WindowDescriptor& o) const {
        return CanonicalText::equal(std::tie(bundleIdentifier, windowTitle),
                                    std::tie(o.bundleIdentifier, o.windowTitle)) &&
               std::tie(id, currentDisplayId, currentFrame, isMinimized, isFullscreen) ==
                   std::tie(o.id, o.currentDisplayId, o.currentFrame, o.isMinimized, o.isFullscreen);
    }
};

platform::Json toJson(const WindowDescriptor& window);
WindowDescriptor fromJson(const platform::Json& json, std::type_identity<WindowDescriptor>);

} // namespace tilmora
