// The hosting view's pointer: clicks, presses and drags on its elements, and their context menus.
#include "platform/ui/declarative/HostingViewPointer.hpp"

#include "platform/ui/Control.hpp"
#include "platform/ui/Menu.hpp"
#include "platform/ui/PopUpButton.hpp"
#include "platform/ui/Window.hpp"
#include "platform/ui/declarative/ScrollStates.hpp"
#include "platform/ui/declarative/StepperArrows.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace platform::ui::declarative {

namespace {

/// Whether a click on the element stops there (whether or not it then acts).
bool takesClicks(const Node& n) {
    return n.kind == NodeKind::button || n.kind == NodeKind::textField || n.kind == NodeKind::stepper ||
           n.kind == NodeKind::picker || n.nativeView || n.onTap;
}

/// Whether a press on the element starts its drag gesture.
bool takesDrags(const Node& n) {
    return n.resolvedEnabled && (n.onDragChanged || n.onDragEnded);
}

/// The frontmost element under `point` (host space, y down) for which `wanted` holds: later
/// elements and higher z-indexes lie in front, only the part of an element that shows counts, and
/// an element that takes no hit testing is passed through with its content.
Node* frontmostUnder(const Element& tree, Point point, bool (*wanted)(const Node&)) {
    Node* best = nullptr;
    double bestZ = -1e300;
    std::function<void(const Element&, double)> visit = [&](const Element& e, double z) {
        Node& n = *e.node();
        if (!n.hitTesting) return;
        const double zz = z + n.zIndex;
        for (const auto& c : n.backgrounds)
            visit(c, zz);
        // Only the part that shows takes clicks: what a scroll view or a clipping stack hides does not.
        const Rect f = n.visibleFrame;
        const bool inside = !f.isNull() && point.x >= f.minX() && point.x <= f.maxX() &&
                            point.y >= f.minY() && point.y <= f.maxY();
        if (inside && wanted(n) && zz >= bestZ) {
            best = &n;
            bestZ = zz;
        }
        for (const auto& c : n.children)
            visit(c, zz);
        for (const auto& c : n.overlays)
            visit(c, zz);
    };
    visit(tree, 0);
    return best;
}

} // namespace

// --- what a click lands on ----------------------------------------------------------------------

Node* HostingView::Pointer::elementAt(Point point) {
    host_.rebuildIfNeeded();
    return frontmostUnder(host_.tree_, point, takesClicks);
}

Node* HostingView::Pointer::dragElementAt(Point point) {
    host_.rebuildIfNeeded();
    return frontmostUnder(host_.tree_, point, takesDrags);
}

Node* HostingView::Pointer::toolTipElementAt(Point point) {
    return frontmostUnder(host_.tree_, point, [](const Node& n) { return !n.helpText.empty(); });
}

bool HostingView::Pointer::stepElement(Node& node, int direction) {
    if (!node.resolvedEnabled || node.kind != NodeKind::stepper || !node.getInt || !node.setInt) return false;
    const long value = node.getInt();
    const long next = std::clamp(value + (direction >= 0 ? node.step : -node.step), node.lowerBound, node.upperBound);
    // At its bound the stepper does not move.
    if (next == value) return false;
    auto set = node.setInt;
    set(next);
    host_.rebuildIfNeeded();
    return true;
}

bool HostingView::Pointer::clickElement(Node& node, Point point, ModifierFlags held) {
    if (!node.resolvedEnabled) return false;
    bool done = false;
    if (node.kind == NodeKind::button && node.action) {
        auto action = node.action;
        action();
        done = true;
    } else if (auto* button = dynamic_cast<platform::ui::Button*>(node.nativeView.get());
               button && !dynamic_cast<PopUpButton*>(button)) {
        auto keep = node.nativeView;
        done = button->performClick();
    } else if (node.onTap && node.hitTesting) {
        auto tap = node.onTap;
        tap({point.x - node.layoutFrame.origin.x, point.y - node.layoutFrame.origin.y});
        done = true;
    } else if (node.kind == NodeKind::stepper) {
        // Only the arrows step it; the label takes the click and does nothing.
        const int direction = StepperArrows::directionAt(node.layoutFrame, point);
        done = direction != 0 && stepElement(node, direction);
    } else if (node.kind == NodeKind::picker) {
        clickPicker(node);
        done = true;
    } else if (node.kind == NodeKind::textField) {
        // The click's mouse-down brought the program and the window to the front
        // (`Application::sendEvent`), so that the keys pressed next reach the field.
        const bool hadKeys = host_.focusedField() == node.key;
        done = host_.focusField(node.key);
        if (done) host_.placeInsertionPoint(node, point, hadKeys && held.contains(ModifierFlags::shift));
    }
    host_.rebuildIfNeeded();
    return done;
}

void HostingView::Pointer::clickPicker(Node& node) {
    // Its options in a menu over it, the current one checked; a chosen one becomes the selection.
    auto menu = Menu::make();
    auto target = std::make_shared<Responder>();
    const std::string current = node.getSelection ? node.getSelection() : std::string();
    std::shared_ptr<MenuItem> selected;
    std::optional<std::string> chosen;
    for (std::size_t i = 0; i < node.options.size(); ++i) {
        const Selector selector = "pickerOption" + std::to_string(i) + ":";
        target->registerAction(selector, [&chosen, tag = node.options[i].tag](Responder*) { chosen = tag; });
        auto item = menu->addItem(node.options[i].title, selector, "");
        item->target = target;
        if (node.options[i].tag == current) {
            item->state = 1;
            selected = item;
        }
    }
    const Rect f = node.layoutFrame;
    Point topLeft = host_.convertPointToWindow({f.minX(), host_.frame().height() - f.minY()});
    if (Window* w = host_.window()) {
        topLeft.x += w->frame().origin.x;
        topLeft.y += w->frame().origin.y;
    }
    const std::string key = node.key;
    menu->minimumWidth = f.size.width;
    menu->popUp(selected, topLeft, &host_);
    if (!chosen) return;
    // The menu's session may have rebuilt the tree: the picker is found again by its key.
    if (Node* picker = ScrollStates::findByKey(host_.tree_, key); picker && picker->setSelection) {
        auto set = picker->setSelection;
        set(*chosen);
    }
}

// --- drags --------------------------------------------------------------------------------------

bool HostingView::Pointer::beginDrag(Node& node, Point at) {
    drag_.reset();
    if (!node.resolvedEnabled || !node.hitTesting || (!node.onDragChanged && !node.onDragEnded)) return false;
    drag_ = Drag{node.key, node.dragMinimumDistance, at, at, false};
    // A gesture that needs no travel reports its first change at the press point.
    if (node.dragMinimumDistance <= 0) reportDrag(node, at);
    return true;
}

void HostingView::Pointer::reportDrag(Node& node, Point at) {
    const DragValue value{drag_->start, at};
    drag_->last = at;
    drag_->reported = true;
    if (auto changed = node.onDragChanged) changed(value);
    host_.rebuildIfNeeded();
    // The tree was rebuilt: a gesture whose element left it is over.
    if (drag_ && !ScrollStates::findByKey(host_.tree_, drag_->key)) drag_.reset();
}

void HostingView::Pointer::continueDrag(Point at) {
    if (!drag_) return;
    Node* node = ScrollStates::findByKey(host_.tree_, drag_->key);
    if (!node) {
        drag_.reset();
        return;
    }
    if (drag_->reported && at.x == drag_->last.x && at.y == drag_->last.y) return; // no movement
    if (std::hypot(at.x - drag_->start.x, at.y - drag_->start.y) < drag_->minimumDistance) return;
    reportDrag(*node, at);
}

bool HostingView::Pointer::endDrag(Point at) {
    const auto drag = std::exchange(drag_, std::nullopt);
    if (!drag) return false;
    const double moved = std::hypot(at.x - drag->start.x, at.y - drag->start.y);
    Node* node = ScrollStates::findByKey(host_.tree_, drag->key);
    if (node && moved >= drag->minimumDistance)
        if (auto ended = node->onDragEnded) ended(DragValue{drag->start, at});
    host_.rebuildIfNeeded();
    return moved > 0 && moved >= drag->minimumDistance;
}

std::optional<Point> HostingView::Pointer::inDraggedElement(Point point) const {
    const Node* node = drag_ ? ScrollStates::findByKey(host_.tree_, drag_->key) : nullptr;
    if (!node) return std::nullopt;
    return Point{point.x - node->layoutFrame.origin.x, point.y - node->layoutFrame.origin.y};
}

// --- mouse events -------------------------------------------------------------------------------

Point HostingView::Pointer::hostPoint(const NSEvent& event) const {
    const Point local = host_.locationOfEvent(event);
    return {local.x, host_.frame().height() - local.y};
}

void HostingView::Pointer::mouseDown(const NSEvent& event) {
    const Point point = hostPoint(event);
    Node* node = elementAt(point);
    pressedKey_ = node ? std::optional<std::string>(node->key) : std::nullopt;
    drag_.reset();
    // The press also starts the drag gesture of the element under it, or of the one it lies in.
    if (Node* dragged = dragElementAt(point))
        beginDrag(*dragged, {point.x - dragged->layoutFrame.origin.x, point.y - dragged->layoutFrame.origin.y});
}

void HostingView::Pointer::mouseDragged(const NSEvent& event) {
    if (const auto at = inDraggedElement(hostPoint(event))) continueDrag(*at);
}

void HostingView::Pointer::mouseUp(const NSEvent& event) {
    const auto pressed = std::exchange(pressedKey_, std::nullopt);
    const Point local = host_.locationOfEvent(event);
    const Point point = hostPoint(event);
    bool dragged = false;
    if (const auto at = inDraggedElement(point))
        dragged = endDrag(*at);
    else
        drag_.reset(); // its element left the tree
    // A press that dragged is no click; a click ends on the element it began on.
    if (dragged || !host_.bounds().contains(local)) return;
    Node* node = elementAt(point);
    if (node && pressed && node->key == *pressed) clickElement(*node, point, event.modifierFlags);
}

// --- hover ------------------------------------------------------------------------------------

void HostingView::Pointer::mouseMoved(const NSEvent& event) {
    const Point local = host_.locationOfEvent(event);
    hoverAt(host_.bounds().contains(local) ? std::optional<Point>(hostPoint(event)) : std::nullopt);
}

void HostingView::Pointer::mouseExited(const NSEvent&) {
    hoverAt(std::nullopt);
}

void HostingView::Pointer::hoverAt(std::optional<Point> point) {
    std::vector<std::pair<std::string, std::function<void(bool)>>> now;
    if (point) {
        host_.rebuildIfNeeded();
        std::function<void(const Element&)> visit = [&](const Element& e) {
            const Node& n = *e.node();
            if (!n.hitTesting) return;
            for (const auto& c : n.backgrounds)
                visit(c);
            const Rect f = n.visibleFrame;
            if (n.onHover && n.resolvedEnabled && !f.isNull() && point->x >= f.minX() && point->x <= f.maxX() &&
                point->y >= f.minY() && point->y <= f.maxY())
                now.emplace_back(n.key, n.onHover);
            for (const auto& c : n.children)
                visit(c);
            for (const auto& c : n.overlays)
                visit(c);
        };
        visit(host_.tree_);
    }
    const auto holds = [](const auto& list, const std::string& key) {
        return std::any_of(list.begin(), list.end(), [&key](const auto& entry) { return entry.first == key; });
    };
    const auto before = std::exchange(hovered_, now);
    bool changed = false;
    for (const auto& [key, handler] : before)
        if (!holds(now, key) && handler) {
            handler(false);
            changed = true;
        }
    for (const auto& [key, handler] : now)
        if (!holds(before, key) && handler) {
            handler(true);
            changed = true;
        }
    if (changed) host_.rebuildIfNeeded();
}

std::shared_ptr<Menu> HostingView::Pointer::menuForEvent(const NSEvent& event) {
    if (!host_.bounds().contains(host_.locationOfEvent(event))) return nullptr;
    host_.rebuildIfNeeded();
    Node* owner = frontmostUnder(host_.tree_, hostPoint(event),
                                 [](const Node& n) { return n.resolvedEnabled && !n.contextMenu.empty(); });
    if (!owner) return nullptr;
    // The items' actions answer through a target the menu holds while it lives.
    auto menu = Menu::make();
    auto target = std::make_shared<Responder>();
    const auto items = owner->contextMenu;
    HostingView* host = &host_;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Selector selector = "contextMenuItem" + std::to_string(i) + ":";
        target->registerAction(selector, [action = items[i].action, host](Responder*) {
            if (!action) return;
            action();
            host->rebuildIfNeeded();
        });
        auto item = menu->addItem(items[i].title, selector, "");
        item->target = target;
        item->representedObject = std::shared_ptr<Responder>(target);
    }
    return menu;
}

} // namespace platform::ui::declarative
