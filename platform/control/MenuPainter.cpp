#include "platform/control/MenuPainter.hpp"

#include "platform/control/ControlStyle.hpp"
#include "platform/ui/Control.hpp"

#include <algorithm>

namespace platform::ui {

namespace {

using namespace ControlStyle;

const Color kMenuBackground{0.97, 0.97, 0.97, 1, "menuBackground"};
const Color kMenuEdge = rgb(190, 190, 190);
const Color kSeparator{0, 0, 0, 0.12, "separatorColor"};
constexpr double kCornerRadius = 5;
constexpr double kCheckColumn = 20;
constexpr double kRightMargin = 20;
constexpr double kArrowBand = 14;

} // namespace

void MenuPainter::draw(const MenuWindow& menu, const CGRect& frame) {
    if (frame.isEmpty()) return;
    const MenuLayout& layout = menu.layout();
    PicturePainter::Scope scope(p_);
    p_.fillRoundedRect(frame, kCornerRadius, kMenuBackground);
    p_.clipRoundedRect(frame, kCornerRadius);
    // The layout's rows stand in global points; the window server's frame may differ by a move.
    const double dx = frame.minX() - layout.frame.minX();
    const double dy = frame.minY() - layout.frame.minY();
    const auto& items = menu.menu()->items();
    for (std::size_t i = 0; i < items.size() && i < layout.itemFrames.size(); ++i) {
        CGRect f = layout.itemFrames[i];
        if (items[i]->isHidden || f.size.height <= 0) continue;
        f.origin = {f.minX() + dx, f.minY() + dy};
        if (f.maxY() <= frame.minY() || f.minY() >= frame.maxY()) continue;
        row(*items[i], f, static_cast<long>(i) == menu.highlighted());
    }
    if (menu.hasRowsAbove()) scrollArrow(frame, true);
    if (menu.hasRowsBelow()) scrollArrow(frame, false);
    p_.strokeRoundedRect(frame, kCornerRadius, kMenuEdge, 1);
}

void MenuPainter::row(const MenuItem& item, const CGRect& f, bool highlighted) {
    if (item.isSeparatorItem()) {
        const double y = f.midY();
        p_.strokeLine({f.minX() + 10, y}, {f.maxX() - 10, y}, kSeparator, 1);
        return;
    }
    if (highlighted) p_.fillRoundedRect({f.minX() + 5, f.minY(), f.width() - 10, f.height()}, 4, Color::controlAccentColor());
    PicturePainter::TextStyle style;
    style.size = MenuLayout::fontSize;
    style.color = highlighted ? Color::whiteColor() : item.isEnabled ? Color::labelColor() : kDisabledText;
    if (item.state == ControlState::on)
        p_.text("✓", {f.minX() + 5, f.minY(), kCheckColumn - 5, f.height()}, style);
    const auto tab = item.title.find('\t');
    const std::string title = item.title.substr(0, tab);
    // The right side: the chord hint, the key equivalent, the submenu arrow, right-aligned.
    std::string right;
    if (tab != std::string::npos) right = item.title.substr(tab + 1);
    if (const auto key = MenuLayout::keyEquivalentText(item); !key.empty()) right += (right.empty() ? "" : "  ") + key;
    if (item.hasSubmenu()) right += (right.empty() ? "" : "  ") + std::string("▸");
    double rightWidth = 0;
    if (!right.empty()) {
        PicturePainter::TextStyle rightStyle = style;
        rightStyle.align = PicturePainter::Align::right;
        rightWidth = p_.textWidth(right, rightStyle);
        // Right-aligned in the whole row, so that no rounding of its width cuts it.
        const double left = f.minX() + kCheckColumn;
        p_.text(right, {left, f.minY(), std::max(0.0, f.maxX() - kRightMargin - left), f.height()}, rightStyle);
    }
    const double titleRight = f.maxX() - kRightMargin - (rightWidth > 0 ? rightWidth + 10 : 0);
    p_.text(title, {f.minX() + kCheckColumn, f.minY(), std::max(0.0, titleRight - f.minX() - kCheckColumn), f.height()},
            style);
}

void MenuPainter::scrollArrow(const CGRect& frame, bool atTop) {
    const CGRect band{frame.minX(), atTop ? frame.maxY() - kArrowBand : frame.minY(), frame.width(), kArrowBand};
    p_.fillRect(band, kMenuBackground);
    PicturePainter::TextStyle style;
    style.size = 10;
    style.color = Color::labelColor();
    style.align = PicturePainter::Align::center;
    p_.text(atTop ? "▲" : "▼", band, style);
}

} // namespace platform::ui
