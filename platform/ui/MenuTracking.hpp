#pragma once

#include "platform/input/NSEvent.hpp"
#include "platform/ui/Menu.hpp"
#include "platform/ui/MenuLayout.hpp"

#include <vector>

namespace platform::ui {

/// A menu-tracking session: the delegate's will-open, the begin-tracking notification, then the
/// person chooses, then did-close and end-tracking; finally the chosen item's action is sent with a
/// mouse-up as the current event. One session at a time; a nested request is refused.
///
/// Who chooses: a queued or installed scripted pick (`UiScript`) decides at once, with the main run
/// loop turning in event-tracking mode meanwhile; else, with an attendant (`ModalAttendance`, the
/// console in a session), the menu stays open and takes the program's mouse and key events
/// (`handleEvent`) until an item is chosen or it is dismissed; else it is dismissed. Main thread.
class MenuTracking {
public:
    /// One menu shown by an attended session: the tracked menu, then each submenu opened from it.
    struct OpenMenu {
        std::shared_ptr<Menu> menu;
        MenuLayout layout;
        /// The highlighted item's index, -1 for none.
        long highlighted = -1;
    };

    /// Tracks `menu` with its top-left corner at `topLeft` (global points), kept on the screen
    /// there; `opener` is what opened it (the status item, a pop-up button, a view's context menu;
    /// held only during the session). True when an item was chosen (and its action sent).
    static bool track(const std::shared_ptr<Menu>& menu, Point topLeft, const Responder* opener = nullptr);
    /// Tracks `menu` at the pointer.
    static bool track(const std::shared_ptr<Menu>& menu);
    static bool isTracking();
    /// The menu being tracked; null outside a session.
    static Menu* trackedMenu();
    /// What opened the tracked menu; null outside a session or when unknown.
    static const Responder* opener();
    /// The menus an attended session shows now, the tracked menu first; empty otherwise.
    static std::vector<OpenMenu> openMenus();

    /// Gives a program's event to the attended session: moves highlight the item under the pointer
    /// (opening its submenu beside it), a mouse-up on an enabled item chooses it, a press outside
    /// every open menu dismisses it; the arrows move the highlight (right opens a submenu, left
    /// closes one), Return and Space choose, Escape dismisses, a key equivalent of an enabled item
    /// of the menu or its submenus chooses that item, and any other key does nothing. True when
    /// the session took the event (every mouse and key event while one is open).
    static bool handleEvent(const NSEvent& event);
};

} // namespace platform::ui
