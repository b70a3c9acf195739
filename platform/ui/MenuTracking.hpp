#pragma once

#include "platform/ui/Menu.hpp"

#include <memory>

namespace platform::ui {

/// A menu-tracking session: the delegate's will-open, the begin-tracking notification, then the
/// person chooses, then did-close and end-tracking; finally the chosen item's action is sent with a
/// mouse-up as the current event. One session at a time; a nested request is refused.
///
/// Who chooses: a queued or installed scripted pick (`UiScript`) decides at once, with the main run
/// loop turning in event-tracking mode meanwhile; else, with an attendant (`ModalAttendance`, the
/// console in a session), the menu shows as windows (`MenuSession`, `MenuWindow`) that take the
/// program's input until an item is chosen or it is dismissed (a menu without a shown item shows
/// nothing and is dismissed at once); else it is dismissed. Main thread.
class MenuTracking {
public:
    /// Tracks `menu` with its top-left corner at `topLeft` (global points), kept on the screen
    /// there; `opener` is what opened it (the status item, a pop-up button, a view's context menu;
    /// held only during the session); `highlighted`, an item of `menu`, shows highlighted as it
    /// opens (a pop-up's current item). True when an item was chosen (and its action sent).
    static bool track(const std::shared_ptr<Menu>& menu, Point topLeft, const Responder* opener = nullptr,
                      const MenuItem* highlighted = nullptr);
    /// Tracks `menu` at the pointer.
    static bool track(const std::shared_ptr<Menu>& menu);
    static bool isTracking();
    /// The menu being tracked; null outside a session.
    static Menu* trackedMenu();
    /// What opened the tracked menu; null outside a session or when unknown.
    static const Responder* opener();
};

} // namespace platform::ui
