#pragma once

#include "platform/foundation/SharedInstance.hpp"
#include "platform/input/NSEvent.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/MenuWindow.hpp"

#include <memory>
#include <vector>

namespace platform::ui {

/// The program's one menu-tracking session (`MenuTracking::track`): the tracked menu and what
/// opened it, and, while a person attends it, its open levels, each a `MenuWindow`, and the input
/// grab (`Application::setInputGrab`) through which they take every mouse and key event the
/// program receives: moves highlight the item under the pointer (opening its submenu beside it),
/// the wheel scrolls a menu taller than its screen and the highlight follows the pointer, a
/// mouse-up on an enabled item chooses it, a press outside every open level dismisses the menu;
/// the arrows move the highlight (right opens a submenu, left closes one), Return and Space
/// choose, Escape dismisses, a key equivalent of an enabled item of the menu or its submenus
/// chooses that item (one with Shift pressed by the key as it types unshifted: ⇧⌘/ by "?"), any
/// other key does nothing. A shared instance of the program, so a reset leaves no session behind
/// (its windows closed, the grab taken back). Main thread.
class MenuSession : public InputGrab {
public:
    static MenuSession& shared() { return SharedInstance<MenuSession>::get(); }
    ~MenuSession() override;

    /// The tracked menu; null outside a session.
    Menu* trackedMenu() const { return tracked_.get(); }
    /// What opened the tracked menu; null outside a session or when unknown.
    const Responder* opener() const { return opener_; }
    /// Starts a session for `menu` (false when one runs: one at a time).
    bool begin(const std::shared_ptr<Menu>& menu, const Responder* opener);
    /// Ends the session begun last.
    void end();

    /// Shows the tracked menu to a person: its first level with its top-left corner at `topLeft`
    /// (global points), kept on the screen that holds that point below its menu bar, with
    /// `highlighted` (an item of the menu; none: nothing) highlighted; the session grabs the input.
    void open(Point topLeft, const MenuItem* highlighted);
    /// Whether the levels shown to a person are open (no item chosen, not dismissed).
    bool isOpen() const { return !levels_.empty() && !done_; }
    /// Dismisses the open levels (they close in `close`).
    void dismiss() { done_ = true; }
    /// Closes every level's window and takes the grab back. Returns the chosen item (null when
    /// the menu was dismissed); `submenus` gets the submenus still open, in their order.
    std::shared_ptr<MenuItem> close(std::vector<std::shared_ptr<Menu>>& submenus);
    /// The levels shown now, the tracked menu's first; empty when no person is shown a menu.
    const std::vector<std::shared_ptr<MenuWindow>>& levels() const { return levels_; }

    bool handleEvent(const NSEvent& event) override;

    /// The delegate's will-open and did-close, with the menu brought up to date first on opening.
    static void willOpen(Menu& menu);
    static void didClose(Menu& menu);

private:
    friend class SharedInstance<MenuSession>;
    MenuSession();

    void closeAfter(std::size_t keep);
    void openSubmenu(std::size_t at);
    void choose(const std::shared_ptr<MenuItem>& item);
    std::pair<long, long> under(Point p) const;
    void hover(Point p);
    std::size_t keyLevel() const;
    void moveHighlight(int step, std::size_t at);
    void enterSubmenu(std::size_t at);
    void handleKey(const NSEvent& event);

    std::shared_ptr<Menu> tracked_;
    const Responder* opener_ = nullptr;
    std::vector<std::shared_ptr<MenuWindow>> levels_;
    std::shared_ptr<MenuItem> chosen_;
    bool done_ = false;
    Rect screen_;
};

} // namespace platform::ui
