#pragma once

#include "console/WindowElements.hpp"
#include "platform/desktop/Geometry.hpp"
#include "platform/ui/Rect.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/Window.hpp"
#include "platform/ui/declarative/Node.hpp"

#include <optional>
#include <string>

namespace tilmora {

/// An element of a program window that a `ui` verb works: the window, the element and how to name
/// it, with the checks a verb makes of the element. The checks read only: a line's check runs them
/// before an open menu or a waiting alert closes for the line, and its verb runs them again as it
/// acts. Each refusal throws `CommandError` ""ID" in "WINDOW" WHAT". Main thread.
struct UiTarget {
    platform::ui::Window& window;
    WindowElements::Element element;

    /// ""ID" in "WINDOW"", as the refusals name the element.
    std::string label() const;
    [[noreturn]] void fail(const std::string& what) const;
    /// The hosted element's node (null for a retained view).
    platform::ui::declarative::Node* node() const;
    /// The control behind the element: the retained view or a hosted element's native view.
    platform::ui::View* control() const;
    /// Brings a hosted element that a scroll view hides, wholly or in part, into view, as a UI
    /// test driver does before it works a control.
    void reveal() const;

    /// Refuses a disabled control ("is disabled").
    void requireEnabled() const;
    /// Refuses an element on which a click does nothing ("cannot be clicked"): a hosted element
    /// must take the pointer's click where it shows (`ViewDriver::takesClick`); a retained view
    /// must be a button, an editable field, or a link of a web view's page. Whether it shows and is
    /// not covered is decided as the click is made.
    void requireClickable() const;
    /// Refuses an element `ui type` cannot type into ("is not a text field"): one that is neither
    /// a hosted text field nor an editable field, and a chord recorder, which records the keys
    /// rather than taking them as text.
    void requireTextField() const;
    /// Refuses a drag whose press point `from` or release point `to` (the element's points, y down
    /// from its top-left) lies on no display, as the element stands now ("cannot be dragged: its
    /// end point lies below display 1").
    void requireDragOnDisplays(platform::ui::Point from, platform::ui::Point to) const;

    /// Where `at` (global points, y up) lies from the display nearest to it ("above display 1",
    /// "below and to the right of display 2"); none when it lies on a display (edges included) or
    /// there is none.
    static std::optional<std::string> offDisplays(platform::CGPoint at);
};

} // namespace tilmora
