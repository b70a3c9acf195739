#include "platform/ui/MenuWindow.hpp"

namespace platform::ui {

MenuWindow::MenuWindow(std::shared_ptr<Menu> menu, const MenuLayout& layout, const Responder* opener)
    : Panel(layout.frame, StyleMask::borderless | StyleMask::nonactivatingPanel)
    , menu_(std::move(menu))
    , layout_(layout)
    , opener_(opener) {
    setLevel(WindowLevel::popUpMenu);
    backgroundColor = Color::windowBackgroundColor();
    hasShadow = true;
}

bool MenuWindow::hasRowsAbove() const {
    return layout_.scrolled > 0;
}

bool MenuWindow::hasRowsBelow() const {
    for (const auto& f : layout_.itemFrames)
        if (f.size.height > 0 && f.minY() < layout_.frame.minY()) return true;
    return false;
}

} // namespace platform::ui
