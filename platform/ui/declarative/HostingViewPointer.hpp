#pragma once

#include "platform/ui/declarative/HostingView.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::ui::declarative {

/// The host's pointer (`HostingView::pointer`): which element a click or a press lands on, what
/// the mouse-down pressed, the drag gesture in progress, the three mouse handlers and the context
/// menu of the element under the pointer. The host forwards its mouse events here (their doc
/// comments on `HostingView` hold for these); the tree, its rebuilds and the keys stay with the
/// host. Points are host space (points, y down from the host's top-left) unless a call says the
/// element's own space. It logs nothing. Main thread only.
class HostingView::Pointer {
public:
    explicit Pointer(HostingView& host)
        : host_(host) {}

    /// The element a click at `point` lands on: the frontmost element under it that takes clicks
    /// (a button, a wrapped control, a tappable element, a text field, stepper or picker); later
    /// elements and higher z-indexes lie in front, and an element that takes no hit testing is
    /// passed through with its content. Null when there is none.
    Node* elementAt(Point point);
    /// The element whose drag gesture a press at `point` starts: the frontmost enabled element
    /// under it with a drag gesture, found as `elementAt` finds the element a click lands on (a
    /// tappable element lying on it takes its click as well). Null when there is none.
    Node* dragElementAt(Point point);
    /// The element whose tooltip shows while the pointer rests at `point`: the frontmost element
    /// under it that has one (`Element::help`), found as `elementAt` finds the element a click
    /// lands on, in the tree as it was last built (nothing is rebuilt). Null when there is none.
    Node* toolTipElementAt(Point point);
    /// Clicks `node` as a user's click at `point` would: a button runs its action, a wrapped button
    /// (not a pop-up) is clicked, a tappable element is tapped at the point in its own space, a
    /// stepper steps when the point lies on one of its arrows (`StepperArrows`, `stepElement`), a
    /// picker opens its options in a menu. False, with nothing done, for a disabled element and
    /// for one that a click does not work (a stepper's label); a text field takes the keys
    /// (`HostingView::focusField`) and its insertion point goes to the character boundary nearest
    /// to the point, or, on the field that had the keys, with Shift in `held`, the selection's
    /// head. Rebuilds at once afterwards when asked.
    bool clickElement(Node& node, Point point, ModifierFlags held = {});
    /// Steps a stepper element once, up (`direction` >= 0) or down, by its step within its bounds,
    /// as a click on its up or down arrow does. False, with nothing done, for a disabled element,
    /// one that is not a stepper, and at the bound it would pass. Rebuilds at once afterwards when
    /// asked.
    bool stepElement(Node& node, int direction);

    /// Starts a drag on the element's gesture, pressed at `at` (the element's own space: points,
    /// y down from its top-left, where the gesture's values are): with a minimum distance of 0
    /// the first change comes at once, at the press point (translation zero). A drag in progress
    /// is dropped. False, with nothing done, for a disabled element, one that takes no hit
    /// testing, or one without a gesture. Rebuilds at once after each change.
    bool beginDrag(Node& node, Point at);
    /// The pointer of the drag in progress moved to `at` (the dragged element's space): a change
    /// there once it lies the gesture's minimum distance from the press, none where the last
    /// change was. The drag is over when its element left the tree. Nothing without a drag.
    void continueDrag(Point at);
    /// The drag in progress ends at `at` (the dragged element's space): its end is reported there
    /// when it lies the minimum distance from the press (with a minimum distance of 0, also at the
    /// press point). True when the pointer travelled, by at least that distance: the press was a
    /// drag, not a click. False without a drag.
    bool endDrag(Point at);

    void mouseDown(const NSEvent& event);
    void mouseDragged(const NSEvent& event);
    void mouseUp(const NSEvent& event);
    std::shared_ptr<Menu> menuForEvent(const NSEvent& event);
    /// The pointer moved over the host: every enabled element with a hover handler whose shown
    /// part holds the pointer (through elements that take hit testing) is hovered; those that no
    /// longer hold it hear false, those new under it true, in document order.
    void mouseMoved(const NSEvent& event);
    /// The pointer left the host: every hovered element hears false.
    void mouseExited(const NSEvent& event);

private:
    /// Moves the hover to the elements under `point` (host space, y down; none: under nothing).
    void hoverAt(std::optional<Point> point);
    /// A click on a picker: its options open in a menu over it (`Menu::popUp`), the current one
    /// checked; the option chosen becomes its selection, a dismissed menu leaves it.
    void clickPicker(Node& node);
    /// Reports a change of the drag in progress at `at` to `node`'s gesture and rebuilds.
    void reportDrag(Node& node, Point at);
    /// A point of the host in the dragged element's space; none without a drag or when its
    /// element left the tree.
    std::optional<Point> inDraggedElement(Point point) const;
    /// An event's location in host space (y down).
    Point hostPoint(const NSEvent& event) const;

    HostingView& host_;
    std::optional<std::string> pressedKey_; // the tree key of the element under the mouse-down
    /// A drag gesture in progress: its element's tree key, its minimum distance, the press and the
    /// last change (the element's space).
    struct Drag {
        std::string key;
        double minimumDistance = 0;
        Point start;
        Point last;
        bool reported = false;
    };
    std::optional<Drag> drag_;
    /// The hovered elements by tree key, each with the hover handler it had when the pointer came:
    /// an element that left the tree meanwhile still hears that the pointer left it.
    std::vector<std::pair<std::string, std::function<void(bool)>>> hovered_;
};

} // namespace platform::ui::declarative
