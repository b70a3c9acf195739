#include "console/StatusMenuReading.hpp"

#include "console/CommandError.hpp"
#include "console/ProgramHost.hpp"
#include "console/ProgramWindows.hpp"
#include "platform/control/UISimulator.hpp"
#include "platform/ui/StatusItem.hpp"

namespace tilmora {

using platform::ui::Menu;
using platform::ui::MenuPick;
using platform::ui::UISimulator;

namespace {

StatusMenuReading::Builder& builder() {
    static StatusMenuReading::Builder set;
    return set;
}

} // namespace

StatusMenuReading::StatusMenuReading(std::function<std::vector<std::string>(Menu&)> choose) {
    // Only this menu's session is read afterwards: the journal of earlier ones is not kept.
    UISimulator::clearMenuLog();
    UISimulator::scriptMenuChoice([opened = opened_, choose = std::move(choose)](Menu& menu) {
        *opened = true;
        return MenuPick{choose(menu), 0.1, nullptr};
    });
}

StatusMenuReading::~StatusMenuReading() {
    if (!*opened_) UISimulator::cancelMenuPicks();
}

std::shared_ptr<Menu> StatusMenuReading::shown(std::optional<std::size_t> screen) {
    const auto& item = ProgramWindows::statusItem();
    const auto screens = platform::NSScreen::screens();
    if (const auto open = ProgramWindows::openMenus(); !open.empty() && open.front()->opener() == &item) {
        // The item's window stands on the menu bar of the display last clicked: the menu is that
        // display's.
        const auto holder = item.buttonWindow() ? item.buttonWindow()->screen() : std::nullopt;
        if (!screen || (*screen < screens.size() && holder == screens[*screen])) return open.front()->menu();
    }
    const std::size_t index = screen.value_or(0);
    if (index >= screens.size()) throw CommandError(ProgramWindows::noDisplay);
    auto menu = build(screens[index]);
    menu->update();
    return menu;
}

std::shared_ptr<Menu> StatusMenuReading::build(const platform::NSScreen& screen) {
    if (builder()) return builder()(screen);
    if (const auto shell = ProgramHost::shared().shell()) return shell->statusMenuToRead(screen);
    throw CommandError("the program builds no status menu to read");
}

void StatusMenuReading::setBuilder(Builder set) {
    builder() = std::move(set);
}

} // namespace tilmora
