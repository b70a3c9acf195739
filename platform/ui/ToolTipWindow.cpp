#include "platform/ui/ToolTipWindow.hpp"

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

/// The pale background and the thin border a tooltip shows on.
Color toolTipBackground() {
    return Color::rgba(1, 1, 0.9);
}
Color toolTipBorder() {
    return Color::white(0, 0.3);
}

} // namespace

ToolTipWindow::ToolTipWindow(const std::string& text)
    : Panel({0, 0, 0, 0}, StyleMask::borderless | StyleMask::nonactivatingPanel)
    , text_(text)
    , label_(TextField::labelWithString(text)) {
    setLevel(WindowLevel::toolTip);
    setIgnoresMouseEvents(true);
    collectionBehavior = CollectionBehavior::canJoinAllSpaces | CollectionBehavior::transient;
    isMovable = false;
    hasShadow = true;
    backgroundColor = toolTipBackground();
    label_->wraps = true;
    label_->font = Font::systemFont(fontSize);
    label_->textColor = Color::blackColor();
    const auto& content = contentView();
    content->setWantsLayer(true);
    content->layer()->backgroundColor = toolTipBackground();
    content->layer()->borderWidth = 1;
    content->layer()->borderColor = toolTipBorder();
    content->addSubview(label_);
}

void ToolTipWindow::place(CGPoint pointer, const Rect& display) {
    // The text is set no wider than the display leaves room for.
    const double room = std::max(1.0, display.width() - 2 * padding);
    label_->preferredMaxLayoutWidth = std::min(maximumTextWidth, room);
    const Size text = label_->intrinsicContentSize();
    const Size size{std::ceil(text.width + 2 * padding), std::ceil(text.height + 2 * padding)};
    label_->setFrame({padding, padding, size.width - 2 * padding, size.height - 2 * padding});

    double x = std::round(pointer.x + offsetRight);
    double top = std::round(pointer.y - offsetBelow);
    x = std::min(x, display.maxX() - size.width);
    // No room below the pointer: above it, clear of the pointer's hot spot.
    if (top - size.height < display.minY()) top = std::round(pointer.y + padding) + size.height;
    x = std::max(x, display.minX());
    top = std::max(top, display.minY() + size.height);
    top = std::min(top, display.maxY());
    setFrame({x, top - size.height, size.width, size.height}, true);
}

} // namespace platform::ui
