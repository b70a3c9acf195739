#pragma once

#include "platform/foundation/SharedInstance.hpp"

#include <functional>
#include <string>

namespace platform::ui {

class Window;

/// What a modal piece of the toolkit is.
enum class ModalKind {
    menu,   ///< a tracking menu (`MenuTracking::trackedMenu`)
    alert,  ///< an alert or a sheet
    window, ///< another window run modally
};

/// Something modal the toolkit holds open for a person to answer: a tracking menu, an alert.
struct OpenModal {
    ModalKind kind = ModalKind::menu;
    /// How a person is told what waits ("the alert "Rename Snapshot""); empty for a menu, which
    /// shows itself.
    std::string name;
    /// Whether it is still open; the attendant returns once this is false.
    std::function<bool()> isOpen;
    /// Closes it as Escape would: a menu is dismissed, nothing chosen; an alert is cancelled (its
    /// cancel button, else no button), another modal window too.
    std::function<void()> close;
    /// Shows it to the person just before they attend it (a menu opens its windows); false when
    /// nothing of it would show (a menu without a visible row): no person attends it then. None:
    /// it shows already (an alert, a modal window).
    std::function<bool()> show = nullptr;
    /// The window it shows in, which a person's input aimed at it reaches (an alert's panel, the
    /// modal window); null for a menu, whose levels are windows of their own.
    const Window* window = nullptr;
};

/// Who answers a modal the toolkit opens (`ModalAttendance::answer`).
enum class Answerer {
    queued, ///< an answer the script queued for it
    person, ///< the person, through the attendant
    rule,   ///< the script's rule for it (an alert's first button, a menu dismissed, ...)
};

class ModalAttendance {
public:
    static constexpr SharedScope sharedScope = SharedScope::desktop;
    static ModalAttendance& shared() { return SharedInstance<ModalAttendance>::get(); }

    /// Lets the person work the modal and returns true once they are done with it (it closed, or
    /// nothing more will come for it: it may still be open, and the caller closes it); returns
    /// false at once when no person can answer it now (nothing is read at the moment, or a script
    /// answers such a modal by its rule).
    using Attendant = std::function<bool(const OpenModal&)>;
    /// Installs the attendant (null: none).
    void setAttendant(Attendant attendant) { attendant_ = std::move(attendant); }
    bool hasAttendant() const { return static_cast<bool>(attendant_); }
    /// The one decision of who answers a modal the toolkit opens, menus, alerts and modal windows
    /// alike: an answer the simulator's script queued for its kind first (a menu pick or the menu
    /// picker for a menu, a queued answer for an alert or modal window: `UISimulator`), then
    /// `Answerer::queued` at once; else the person, through the attendant, once `modal.show`
    /// showed it (`Answerer::person` once they are done with it); else the script's rule
    /// (`Answerer::rule`: no attendant, nothing of it shows, or nobody can answer it now). A modal
    /// opened while another is attended (a pop-up in an alert) is attended inside it.
    Answerer answer(const OpenModal& modal);
    /// Whether a modal is being attended now. The window server then hands the program's events
    /// to it as they come (`SimInput`), as a modal loop takes them straight from the queue.
    bool attending() const { return depth_ > 0; }

private:
    Attendant attendant_;
    int depth_ = 0;
};

} // namespace platform::ui
