#include "platform/control/SelectionPainter.hpp"

#include <algorithm>

namespace platform::ui {

void SelectionPainter::draw(PicturePainter& painter, double startX, double endX, const CGRect& box,
                            double fontSize, const Color& caret) {
    if (box.isEmpty()) return;
    const double height = std::min(box.height(), fontSize * 16 / 13);
    const double top = box.midY() - height / 2;
    const double from = std::clamp(std::min(startX, endX), box.minX(), box.maxX());
    const double to = std::clamp(std::max(startX, endX), box.minX(), box.maxX());
    if (to > from) {
        painter.fillRect({from, top, to - from, height}, Color::rgba(0, 0.48, 1, 0.25));
        return;
    }
    if (caret.alpha <= 0) return;
    const double x = std::min(from + 0.5, box.maxX() - 0.5);
    painter.strokeLine({x, top}, {x, top + height}, caret, 1);
}

} // namespace platform::ui
