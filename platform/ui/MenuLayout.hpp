#pragma once

#include "platform/ui/Menu.hpp"
#include "platform/ui/Rect.hpp"

#include <string>
#include <vector>

namespace platform::ui {

/// Where an open menu and its items show, as a standard menu lays them out (global points, y up):
/// 5 points of margin above the first row and below the last, 22 points a row, 11 a separator,
/// hidden items taking no room. Its width holds the widest row: 20 points for the check mark,
/// the title's text before its TAB in the 14-point menu font, then 30 points and the chord hint
/// (the text after the TAB), the key equivalent (⌃⌥⇧⌘ and the key) or the submenu arrow, and 20
/// points at the right; at least 160 points and the menu's `minimumWidth`. A menu is kept on its screen, below its menu bar: one
/// that would pass the screen's right edge moves left until it fits, one that would pass its bottom
/// moves up. A menu taller than that room takes all of it, its top row at the top, and scrolls
/// (`scrollBy`): the items outside its frame are not shown. Main thread; logs nothing.
struct MenuLayout {
    static constexpr double margin = 5;
    static constexpr double rowHeight = 22;
    static constexpr double separatorHeight = 11;
    static constexpr double minimumWidth = 160;
    static constexpr double fontSize = 14;

    /// The menu as it shows.
    Rect frame;
    /// One frame per item of the menu, in its order, where the scrolled items are (a hidden item's
    /// is empty, at its place); only those inside `frame` show.
    std::vector<Rect> itemFrames;
    /// How far the items moved up in the frame (points, 0 when not scrolled).
    double scrolled = 0;

    /// Lays `menu` out with its top-left corner at `topLeft`, kept in `screen` (the part of a
    /// screen below its menu bar; empty: not kept).
    static MenuLayout at(const Menu& menu, Point topLeft, Rect screen);
    /// Lays a submenu out beside the item at `itemFrame` of the menu at `parent`: its first row
    /// level with the item, on the right of the menu, or on its left when the screen's right edge
    /// leaves no room; when neither side has room, over the menu, at the screen's edge on the side
    /// with more room (a screen narrower than the submenu: at its left edge).
    static MenuLayout beside(const Menu& submenu, const Rect& parent, const Rect& itemFrame, Rect screen);
    /// The key equivalent of `item` as the menu shows it: ⌃⌥⇧⌘ (an upper-case key adds ⇧), then
    /// the key, a letter upper-case and Return, Escape, Tab, Space and Delete by their glyphs
    /// ("⇧⌘O", "⌘↩"); empty for none.
    static std::string keyEquivalentText(const MenuItem& item);
    /// The width the items of `menu` need (points).
    static double width(const Menu& menu);
    /// The index of the shown item whose row holds `point`, -1 for none (outside the menu, on its
    /// margins, on an item scrolled out of it).
    long itemAt(Point point) const;
    /// Scrolls the items up by `delta` points (down when negative), no further than the first
    /// item's top or the last item's bottom reaching the frame's edge.
    void scrollBy(double delta);
    /// Scrolls as little as makes the item at `index` show whole.
    void scrollToShow(std::size_t index);
};

} // namespace platform::ui
