#pragma once

#include "platform/ui/MenuLayout.hpp"
#include "platform/ui/Panel.hpp"

#include <memory>

namespace platform::ui {

/// One open level of a menu a person attends (the tracked menu, or a submenu opened from it): a
/// borderless, non-activating panel at the pop-up-menu level whose frame is its layout's frame
/// (global points, y up). The window server lists it and finds it under the pointer (`ui
/// windows`, hit testing); the screen capture draws it from its layout: its rows, separators,
/// check marks, chord hints and key equivalents, the highlighted row and, on a menu that
/// scrolls, an arrow at the end where rows wait. It never becomes key. The menu's session
/// (`MenuSession`) makes it, moves its highlight and scrolls it, and closes it as the level
/// closes. Main thread.
class MenuWindow : public Panel {
public:
    /// A level showing `menu` laid out by `layout`; `opener` is what opened the tracked menu
    /// (null for a submenu or when unknown).
    MenuWindow(std::shared_ptr<Menu> menu, const MenuLayout& layout, const Responder* opener);

    const std::shared_ptr<Menu>& menu() const { return menu_; }
    const MenuLayout& layout() const { return layout_; }
    /// What opened the tracked menu (the status item, a pop-up button, a view's context menu);
    /// null for a submenu. Valid while the level is open.
    const Responder* opener() const { return opener_; }
    /// The highlighted item's index in `menu`, -1 for none.
    long highlighted() const { return highlighted_; }
    void setHighlighted(long index) { highlighted_ = index; }
    /// Scrolls the rows (`MenuLayout::scrollBy`, `scrollToShow`).
    void scrollBy(double delta) { layout_.scrollBy(delta); }
    void scrollToShow(std::size_t index) { layout_.scrollToShow(index); }
    /// Whether rows wait above the frame's top (scrolled) or below its bottom.
    bool hasRowsAbove() const;
    bool hasRowsBelow() const;

private:
    std::shared_ptr<Menu> menu_;
    MenuLayout layout_;
    const Responder* opener_;
    long highlighted_ = -1;
};

} // namespace platform::ui
