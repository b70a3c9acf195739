#pragma once

#include "platform/foundation/SharedInstance.hpp"

#include <functional>
#include <string>

namespace platform::ui {

/// Something modal the toolkit holds open for a person to answer: a tracking menu, an alert.
struct OpenModal {
    /// What it is: "menu" (a tracking menu, `MenuTracking::trackedMenu`), "alert".
    std::string kind;
    /// Whether it is still open; the attendant returns once this is false.
    std::function<bool()> isOpen;
    /// Closes it as a click elsewhere would (a menu is dismissed, nothing chosen).
    std::function<void()> close;
};

/// Who attends to a modal piece of the toolkit while it is open. Without an attendant the toolkit
/// answers for the person (the scripted user, `UiScript`); with one (the desktop console in a
/// session), the toolkit hands each open menu or alert to it and keeps it open until the attendant
/// returns: the attendant lets the person act on it (its events reach it through the run loop
/// turns the attendant makes) until it closes. A shared instance of the desktop's
/// (`SharedInstances::resetAll` drops the attendant). Main thread only; logs nothing.
class ModalAttendance {
public:
    static constexpr SharedScope sharedScope = SharedScope::desktop;
    static ModalAttendance& shared() { return SharedInstance<ModalAttendance>::get(); }

    using Attendant = std::function<void(const OpenModal&)>;
    /// Installs the attendant (null: none).
    void setAttendant(Attendant attendant) { attendant_ = std::move(attendant); }
    bool hasAttendant() const { return static_cast<bool>(attendant_); }
    /// Hands `modal` to the attendant, which returns when it closed or when nothing more will
    /// come for it (the modal may then still be open: the caller closes it). False, nothing done,
    /// without an attendant. A modal opened while another is attended (a pop-up in an alert) is
    /// attended inside it.
    bool attend(const OpenModal& modal);
    /// Whether a modal is being attended now. The window server then hands the program's events
    /// to it as they come (`SimInput`), as a modal loop takes them straight from the queue.
    bool attending() const { return depth_ > 0; }

private:
    Attendant attendant_;
    int depth_ = 0;
};

} // namespace platform::ui
