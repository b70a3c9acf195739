#pragma once

#include "platform/ui/declarative/HostingView.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::ui::declarative {

/// The host's pointer: which element a click or a press lands on, what the mouse-down pressed,
/// the drag gesture in progress, the three mouse handlers and the context menu of the element
/// under the pointer. The host forwards its pointer calls and events here (their doc comments on
/// `HostingView` hold for these); the tree, its rebuilds and the keys stay with the host. Points
/// are host space (points, y down from the host's top-left) unless a call says the element's own
/// space. Main thread only.
class HostingView::Pointer {
public:
    explicit Pointer(HostingView& host)
        : host_(host) {}

    Node* elementAt(Point point);
    Node* dragElementAt(Point point);
    bool clickElement(Node& node, Point point);
    bool stepElement(Node& node, int direction);

    bool beginDrag(Node& node, Point at);
    void continueDrag(Point at);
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
