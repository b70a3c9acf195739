#pragma once

#include "model/Rect.hpp"

namespace platform {
class UserDefaults;
}

namespace tilmora {

/// The gap settings of the snap placements as read at one moment: the horizontal and vertical gaps
/// (points, never negative and always finite), the four screen-edge switches (a side on the visible frame's
/// edge takes half a gap only when its switch is on) and whether the whole-frame kinds take gaps.
struct GapSettings {
    double horizontal = 0;
    double vertical = 0;
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
    bool applyToMaximize = false;

    friend bool operator==(const GapSettings&, const GapSettings&) = default;

    /// Reads the settings from the standard user defaults (or `defaults`), anew on every call; the
    /// one reader of the gap settings:
    /// - `settings::gapSize`: a stored number (a value of any other kind, a Boolean included,
    ///   counts as absent; absent 0);
    /// - `settings::gapHorizontal`, `settings::gapVertical`: a stored number, else the value of
    ///   `settings::gapSize`; an explicit 0 overrides a non-zero `settings::gapSize` for that
    ///   direction;
    /// - `settings::gapsIncludeScreenEdges` turns on all four edge switches; `settings::gapsEdgesLeft`,
    ///   `settings::gapsEdgesRight`, `settings::gapsEdgesTop` and `settings::gapsEdgesBottom` turn on one
    ///   each;
    /// - `settings::applyGapsToMaximize`.
    /// A negative or non-finite (NaN, infinite) gap reads as 0; a larger gap than the screen holds
    /// is kept (the placement's 50-point minimum and clamp keep the window sound). The switches
    /// count only when stored (or registered) as Booleans: any other kind of value, the text "YES"
    /// or a number 1 included, reads as absent (off). Registered defaults count as stored. Any
    /// thread (the user defaults are thread-safe); logs nothing.
    static GapSettings current();
    static GapSettings current(const platform::UserDefaults& defaults);

    /// These settings with a gap that is negative or not finite (NaN, an infinity) read as 0, as
    /// `current` reads them; any other gap, however large, is kept.
    GapSettings sanitized() const;
};

} // namespace tilmora
