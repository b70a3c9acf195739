#pragma once

#include "platform/control/PicturePainter.hpp"
#include "platform/ui/MenuWindow.hpp"

namespace platform::ui {

/// Draws an open menu's level for the screen capture, from its layout (`MenuLayout`): the menu's
/// background and edge, each shown row's title, check mark, chord hint, key equivalent and
/// submenu arrow (a disabled row greyed), separators as lines, the highlighted row in the accent
/// colour, and an arrow at the top or bottom edge where rows wait for a scroll. Global points,
/// y up. Used by `ViewPainter` only; one thread at a time.
class MenuPainter {
public:
    explicit MenuPainter(PicturePainter& painter)
        : p_(painter) {}

    /// Draws `menu` with its frame at `frame` (global points; the window server's frame of it).
    void draw(const MenuWindow& menu, const CGRect& frame);

private:
    void row(const MenuItem& item, const CGRect& rowFrame, bool highlighted);
    void scrollArrow(const CGRect& frame, bool atTop);

    PicturePainter& p_;
};

} // namespace platform::ui
