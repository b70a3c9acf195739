#pragma once

#include "platform/control/PicturePainter.hpp"

namespace platform::ui {

/// Draws the selection of the one line of text a field edits, for the screen capture: the
/// selected run's highlight (the accent colour, light), or, for an insertion point, a line one
/// point wide and as high as a line of the text. Points in the painter's space (y up or y down:
/// both are centred on the box's middle). Main thread.
namespace SelectionPainter {

/// The selection from `startX` to `endX` (an insertion point when they are equal) in `box`, where
/// the text is set in `fontSize` points; each x is kept inside the box. The insertion point is
/// drawn in `caret` (nothing when it is clear, as while a recorder records).
void draw(PicturePainter& painter, double startX, double endX, const CGRect& box, double fontSize,
          const Color& caret);

} // namespace SelectionPainter

} // namespace platform::ui
