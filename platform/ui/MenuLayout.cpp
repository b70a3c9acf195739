#include "platform/ui/MenuLayout.hpp"

#include "platform/ui/TextMetrics.hpp"

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

/// The room between the title and what follows it on the right, and the right margin (points).
constexpr double kCheckColumn = 20;
constexpr double kGap = 30;
constexpr double kRightMargin = 20;

double textWidth(const std::string& text) {
    return TextMetrics::width(text, MenuLayout::fontSize, false, false);
}

/// Lays the items out from the top of `frame` (`frame` the menu's whole height, or its part that shows).
MenuLayout laidOut(const Menu& menu, Rect frame) {
    MenuLayout layout;
    layout.frame = frame;
    double top = frame.maxY() - MenuLayout::margin;
    for (const auto& item : menu.items()) {
        const double h = item->isHidden            ? 0
                         : item->isSeparatorItem() ? MenuLayout::separatorHeight
                                                   : MenuLayout::rowHeight;
        layout.itemFrames.push_back({frame.minX(), top - h, frame.size.width, h});
        top -= h;
    }
    return layout;
}

/// The frame of a menu `w` x `h` whose top-left corner would be at `x`, `top`, kept in `screen`.
Rect keptIn(double x, double top, double w, double h, const Rect& screen) {
    Rect frame{x, top - h, w, h};
    if (screen.size.width <= 0 || screen.size.height <= 0) return frame;
    if (frame.maxX() > screen.maxX()) frame.origin.x = std::max(screen.minX(), screen.maxX() - w);
    if (h >= screen.size.height) return {frame.origin.x, screen.minY(), w, screen.size.height};
    if (frame.maxY() > screen.maxY()) frame.origin.y = screen.maxY() - h;
    if (frame.minY() < screen.minY()) frame.origin.y = screen.minY();
    return frame;
}

double height(const Menu& menu) {
    double h = 2 * MenuLayout::margin;
    for (const auto& item : menu.items())
        if (!item->isHidden) h += item->isSeparatorItem() ? MenuLayout::separatorHeight : MenuLayout::rowHeight;
    return h;
}

} // namespace

std::string MenuLayout::keyEquivalentText(const MenuItem& item) {
    const std::string& key = item.keyEquivalent;
    if (key.empty()) return {};
    const auto mask = item.keyEquivalentModifierMask;
    const bool upperCase = key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z';
    std::string out;
    if (mask.contains(ModifierFlags::control)) out += "⌃";
    if (mask.contains(ModifierFlags::option)) out += "⌥";
    if (mask.contains(ModifierFlags::shift) || upperCase) out += "⇧";
    if (mask.contains(ModifierFlags::command)) out += "⌘";
    if (key == "\r") return out + "↩";
    if (key == "\x1b") return out + "⎋";
    if (key == "\t") return out + "⇥";
    if (key == " ") return out + "Space";
    if (key == "\x7f" || key == "\b") return out + "⌫";
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') return out + static_cast<char>(key[0] - 'a' + 'A');
    return out + key;
}

double MenuLayout::width(const Menu& menu) {
    double widest = std::max(minimumWidth, menu.minimumWidth);
    for (const auto& item : menu.items()) {
        if (item->isHidden || item->isSeparatorItem()) continue;
        const auto tab = item->title.find('\t');
        double w = kCheckColumn + textWidth(item->title.substr(0, tab));
        double right = 0;
        if (tab != std::string::npos) right += textWidth(item->title.substr(tab + 1));
        if (const auto key = keyEquivalentText(*item); !key.empty()) right += (right > 0 ? 10 : 0) + textWidth(key);
        if (item->hasSubmenu()) right += (right > 0 ? 10 : 0) + textWidth("▸");
        if (right > 0) w += kGap + right;
        widest = std::max(widest, w + kRightMargin);
    }
    return std::ceil(widest);
}

MenuLayout MenuLayout::at(const Menu& menu, Point topLeft, Rect screen) {
    return laidOut(menu, keptIn(topLeft.x, topLeft.y, width(menu), height(menu), screen));
}

MenuLayout MenuLayout::beside(const Menu& submenu, const Rect& parent, const Rect& itemFrame, Rect screen) {
    const double w = width(submenu);
    double x = parent.maxX();
    if (screen.size.width > 0 && x + w > screen.maxX()) {
        // No room on the right: on the left; no room there either: over its menu, on the side
        // with more room, kept on the screen.
        const double right = screen.maxX() - parent.maxX();
        const double left = parent.minX() - screen.minX();
        if (w <= left)
            x = parent.minX() - w;
        else
            x = left > right ? screen.minX() : std::max(screen.minX(), screen.maxX() - w);
    }
    return laidOut(submenu, keptIn(x, itemFrame.maxY() + margin, w, height(submenu), screen));
}

long MenuLayout::itemAt(Point point) const {
    if (!frame.contains(point)) return -1;
    for (std::size_t i = 0; i < itemFrames.size(); ++i) {
        const Rect& f = itemFrames[i];
        if (f.size.height > 0 && point.y >= f.minY() && point.y < f.maxY()) return static_cast<long>(i);
    }
    return -1;
}

void MenuLayout::scrollBy(double delta) {
    if (itemFrames.empty()) return;
    // The items' extent at no scrolling: from the frame's top margin down.
    const double bottom = itemFrames.back().minY() + scrolled;
    const double most = std::max(0.0, (frame.minY() + margin) - bottom);
    const double next = std::clamp(scrolled + delta, 0.0, most);
    const double moved = next - scrolled;
    scrolled = next;
    for (auto& f : itemFrames)
        f.origin.y += moved;
}

void MenuLayout::scrollToShow(std::size_t index) {
    if (index >= itemFrames.size()) return;
    const Rect& f = itemFrames[index];
    if (f.minY() < frame.minY() + margin) scrollBy(frame.minY() + margin - f.minY());
    else if (f.maxY() > frame.maxY() - margin) scrollBy(frame.maxY() - margin - f.maxY());
}

} // namespace platform::ui
