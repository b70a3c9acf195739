#include "platform/control/ViewDriver.hpp"

#include "platform/input/EventQueue.hpp"
#include "platform/control/UISimulator.hpp"
#include "platform/control/SimDesktop.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/declarative/StepperArrows.hpp"
#include "platform/ui/PopUpButton.hpp"
#include "platform/ui/Runtime.hpp"
#include "platform/ui/Window.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/TextField.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform::ui::declarative {

namespace {
template <class F>
void walk(const Element& e, const F& visit) {
    const Node& n = *e.node();
    for (auto& c : n.backgrounds)
        walk(c, visit);
    visit(const_cast<Node&>(n));
    for (auto& c : n.children)
        walk(c, visit);
    for (auto& c : n.overlays)
        walk(c, visit);
}

std::string labelOf(const Node& n) {
    if (n.kind == NodeKind::text) return n.text;
    if (n.kind == NodeKind::stepper || n.kind == NodeKind::picker) return n.text;
    if (n.nativeView)
        if (auto* b = dynamic_cast<ui::Button*>(n.nativeView.get()); b && !dynamic_cast<PopUpButton*>(b))
            return b->title;
    std::string out;
    if (n.kind == NodeKind::button || n.kind == NodeKind::hstack || n.kind == NodeKind::vstack ||
        n.kind == NodeKind::zstack || n.kind == NodeKind::group || n.kind == NodeKind::labeledContent ||
        n.kind == NodeKind::modified) {
        for (auto& c : n.children) {
            auto s = labelOf(*c.node());
            if (!s.empty()) return s;
        }
    }
    return out;
}

bool actionable(const Node& n) {
    return n.kind == NodeKind::button || n.kind == NodeKind::textField || n.kind == NodeKind::stepper ||
           n.kind == NodeKind::picker || n.kind == NodeKind::representable || n.onTap || n.onDragChanged ||
           n.onDragEnded || !n.contextMenu.empty();
}
} // namespace

std::vector<std::string> ViewDriver::texts() const {
    std::vector<std::string> out;
    walk(host_.tree(), [&](Node& n) {
        if (n.kind == NodeKind::text || n.kind == NodeKind::stepper ||
            (n.kind == NodeKind::picker && !n.labelHidden))
            out.push_back(n.text);
        else if (n.kind == NodeKind::representable && n.nativeView) {
            auto label = labelOf(n);
            if (!label.empty()) out.push_back(label);
        }
    });
    return out;
}

bool ViewDriver::hasText(const std::string& text) const {
    auto all = texts();
    return std::find(all.begin(), all.end(), text) != all.end();
}

Node* ViewDriver::find(const std::string& key) const {
    Node* byId = nullptr;
    Node* byText = nullptr;
    walk(host_.tree(), [&](Node& n) {
        // A representable's control may name itself (a recorder by its shortcut's name).
        if (!byId &&
            (n.identity == key || (n.identity.empty() && n.nativeView && n.nativeView->identifier == key)))
            byId = &n;
        // Prefer the element a user would work: the button around a label, not the label.
        if (!byText && actionable(n) && labelOf(n) == key) byText = &n;
    });
    if (byId) return byId;
    if (byText) return byText;
    walk(host_.tree(), [&](Node& n) {
        if (!byText && n.kind == NodeKind::text && n.text == key) byText = &n;
    });
    if (byText) return byText;
    walk(host_.tree(), [&](Node& n) {
        if (!byText && !key.empty() && n.helpText == key) byText = &n;
    });
    return byText;
}

bool ViewDriver::isEnabled(const std::string& key) const {
    auto* n = find(key);
    if (!n) return false;
    if (auto* control = dynamic_cast<Control*>(n->nativeView.get()))
        return control->isEnabled && n->resolvedEnabled;
    return n->resolvedEnabled;
}

View* ViewDriver::nativeView(const std::string& key) const {
    auto* n = find(key);
    return n ? n->nativeView.get() : nullptr;
}

std::optional<KeyboardShortcut> ViewDriver::keyboardShortcut(const std::string& key) const {
    const Node* target = find(key);
    if (!target) return std::nullopt;
    // The path from the root to the element; the innermost modifier on it wins.
    std::vector<const Node*> path;
    std::function<bool(const Element&)> search = [&](const Element& e) {
        const Node& n = *e.node();
        path.push_back(&n);
        if (&n == target) return true;
        for (auto* list : {&n.backgrounds, &n.children, &n.overlays})
            for (auto& c : *list)
                if (search(c)) return true;
        path.pop_back();
        return false;
    };
    if (!search(host_.tree())) return std::nullopt;
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        if ((*it)->hasKeyboardShortcutModifier) return (*it)->keyboardShortcut;
    return std::nullopt;
}

Node* ViewDriver::reveal(const std::string& key) {
    Node* n = find(key);
    if (!n || !n->scrolledOut) return n;
    host_.scrollIntoView(n->key);
    return find(key);
}

bool ViewDriver::scrollIntoView(const std::string& key) {
    Node* n = find(key);
    return n && host_.scrollIntoView(n->key);
}

std::optional<bool> ViewDriver::press(Point from, const std::vector<Point>& moves, Point to) {
    Window* window = host_.window();
    if (!window || !window->isVisible() || window->isClosed()) return std::nullopt;
    const auto inWindow = [&](Point p) { return host_.convertPointToWindow({p.x, host_.frame().height() - p.y}); };
    // Like a pointer, the press reaches only what shows: the window under it must be the host's.
    const Point start = inWindow(from);
    const auto under = SimDesktop::shared().windowAt({start.x + window->frame().origin.x, start.y + window->frame().origin.y});
    // Where the window server shows no window (a desktop without displays) no pointer reaches.
    if (!under) return std::nullopt;
    if (long(under->number) != window->windowNumber()) return false;
    const auto keep = host_.shared_from_this();
    const auto flags = NSEvent::currentModifierFlags().subtracting(ModifierFlags::control);
    const auto post = [&](EventType type, Point at) {
        const NSEvent event = NSEvent::mouseEvent(type, inWindow(at), flags, runtime::now(), window->windowNumber(), 1);
        EventQueue::CurrentEventScope scope(event);
        Application::shared().sendEvent(event);
        settle();
    };
    post(EventType::leftMouseDown, from);
    for (const Point& p : moves)
        post(EventType::leftMouseDragged, p);
    post(EventType::leftMouseUp, to);
    return true;
}

namespace {

/// Whether a click at `point` (host space) on the element acts, as the host's pointer takes it
/// (`HostingView::clickElement`): a button, a wrapped button (not a pop-up) or text field that
/// takes the keys, a tappable element, a stepper's arrows, a picker, a text field element.
bool takesClickAt(const Node& n, Point point) {
    if (n.kind == NodeKind::button && n.action) return true;
    if (n.nativeView) {
        if (auto* button = dynamic_cast<ui::Button*>(n.nativeView.get())) return !dynamic_cast<PopUpButton*>(button);
        auto* field = dynamic_cast<ui::TextField*>(n.nativeView.get());
        return field && field->acceptsFirstResponder();
    }
    if (n.onTap && n.hitTesting) return true;
    if (n.kind == NodeKind::stepper) return StepperArrows::directionAt(n.layoutFrame, point) != 0;
    return n.kind == NodeKind::picker || n.kind == NodeKind::textField;
}

/// The middle of what shows of the element (host space).
Point shownMiddle(const Node& n) {
    const Rect shown = n.visibleFrame.isNull() ? n.layoutFrame : n.visibleFrame;
    return {shown.midX(), shown.midY()};
}

} // namespace

std::optional<CGPoint> ViewDriver::pointerPoint(const std::string& key) {
    Node* n = reveal(key);
    Window* window = host_.window();
    if (!n || !window || !window->isVisible() || window->isClosed()) return std::nullopt;
    const Point middle = shownMiddle(*n);
    const Point inWindow = host_.convertPointToWindow({middle.x, host_.frame().height() - middle.y});
    return CGPoint{inWindow.x + window->frame().origin.x, inWindow.y + window->frame().origin.y};
}

bool ViewDriver::click(const std::string& key) {
    auto* n = reveal(key);
    if (!n || !n->resolvedEnabled) return false;
    // The click goes through the application at the middle of what shows of the element.
    const Point middle = shownMiddle(*n);
    if (!takesClickAt(*n, middle)) return false;
    if (const auto pressed = press(middle, {}, middle)) return *pressed;
    // A host in no window on screen has no pointer: the element is clicked directly.
    bool done = false;
    if (n->nativeView && !(n->kind == NodeKind::button && n->action)) {
        auto native = n->nativeView;
        auto* button = dynamic_cast<ui::Button*>(native.get());
        done = button ? UISimulator::click(*button) : UISimulator::clickView(*native);
    } else {
        done = host_.clickElement(*n, middle);
    }
    settle();
    return done;
}

bool ViewDriver::type(const std::string& key, const std::string& text) {
    auto* n = reveal(key);
    if (!n || !n->resolvedEnabled || n->kind != NodeKind::textField || !n->setText) return false;
    auto set = n->setText;
    set(text);
    settle();
    return true;
}

bool ViewDriver::commit(const std::string& key) {
    auto* n = reveal(key);
    if (!n || !n->resolvedEnabled || n->kind != NodeKind::textField) return false;
    if (auto fn = n->onCommit) fn();
    settle();
    return true;
}

bool ViewDriver::step(const std::string& key, int direction) {
    auto* n = reveal(key);
    if (!n) return false;
    if (!n->resolvedEnabled || n->kind != NodeKind::stepper || !n->getInt) return false;
    // A click on the arrow: the middle of its upper or lower half.
    const Rect bezel = StepperArrows::bezel(n->layoutFrame);
    const Point at{bezel.midX(), direction >= 0 ? bezel.minY() + bezel.height() / 4 : bezel.maxY() - bezel.height() / 4};
    const std::string stepperKey = n->key;
    const long before = n->getInt();
    if (const auto pressed = press(at, {}, at)) {
        if (!*pressed) return false;
        Node* after = ScrollStates::findByKey(host_.tree(), stepperKey);
        return after && after->getInt && after->getInt() != before;
    }
    const bool stepped = host_.stepElement(*n, direction);
    settle();
    return stepped;
}

bool ViewDriver::pick(const std::string& key, const std::string& title) {
    auto* n = reveal(key);
    if (!n || !n->resolvedEnabled) return false;
    bool done = false;
    if (n->kind == NodeKind::picker) {
        for (auto& o : n->options)
            if (o.title == title) {
                auto set = n->setSelection;
                set(o.tag);
                done = true;
                break;
            }
    } else if (auto* popUp = dynamic_cast<PopUpButton*>(n->nativeView.get())) {
        auto titles = popUp->itemTitles();
        auto it = std::find(titles.begin(), titles.end(), title);
        if (it != titles.end()) done = UISimulator::pickPopUpItem(*popUp, it - titles.begin());
    }
    settle();
    return done;
}

bool ViewDriver::slide(const std::string& key, const std::vector<double>& values) {
    auto* n = reveal(key);
    auto* slider = n ? dynamic_cast<Slider*>(n->nativeView.get()) : nullptr;
    if (!slider || !slider->isEnabled) return false;
    UISimulator::dragSlider(*slider, values);
    settle();
    return true;
}

bool ViewDriver::tap(const std::string& key, Point at) {
    auto* root = reveal(key);
    if (!root || !root->resolvedEnabled) return false;
    Point abs{root->layoutFrame.origin.x + at.x, root->layoutFrame.origin.y + at.y};
    // The topmost tappable element under the point: later in document order and higher zIndex win.
    Node* best = nullptr;
    double bestZ = -1e300;
    std::function<void(const Element&, bool, double)> visit = [&](const Element& e, bool hits, double z) {
        Node& n = *e.node();
        bool h = hits && n.hitTesting;
        double zz = z + n.zIndex;
        for (auto& c : n.backgrounds)
            visit(c, h, zz);
        Rect f = n.layoutFrame;
        bool inside = abs.x >= f.minX() && abs.x <= f.maxX() && abs.y >= f.minY() && abs.y <= f.maxY();
        if (h && inside && n.onTap && n.resolvedEnabled && zz >= bestZ) best = &n, bestZ = zz;
        for (auto& c : n.children)
            visit(c, h, zz * 1);
        for (auto& c : n.overlays)
            visit(c, h, zz);
    };
    Element wrapper(std::shared_ptr<Node>(std::shared_ptr<Node>{}, root));
    visit(wrapper, true, 0);
    if (!best) return false;
    auto action = best->onTap;
    action({abs.x - best->layoutFrame.origin.x, abs.y - best->layoutFrame.origin.y});
    settle();
    return true;
}

bool ViewDriver::drag(const std::string& key, Point from, Point to, int steps) {
    auto* n = reveal(key);
    if (!n || !n->resolvedEnabled || !n->hitTesting || (!n->onDragChanged && !n->onDragEnded)) return false;
    steps = std::max(steps, 1);
    // The gesture follows the press, the moves and the release as it follows the pointer's: in the
    // host's space, from the element's origin.
    const Point origin = n->layoutFrame.origin;
    const auto inHost = [&](Point p) { return Point{origin.x + p.x, origin.y + p.y}; };
    std::vector<Point> moves;
    for (int i = 1; i <= steps; ++i) {
        const double t = double(i) / steps;
        moves.push_back(inHost({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}));
    }
    if (const auto pressed = press(inHost(from), moves, inHost(to))) return *pressed;
    if (!host_.beginDrag(*n, from)) return false;
    settle();
    for (int i = 1; i <= steps; ++i) {
        const double t = double(i) / steps;
        host_.continueDrag({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        settle();
    }
    host_.endDrag(to);
    settle();
    return true;
}

bool ViewDriver::contextMenuItem(const std::string& key, const std::string& title) {
    Node* n = find(key);
    // A context menu belongs to the element or to one of its ancestors; look for the nearest.
    Node* owner = nullptr;
    std::function<bool(const Element&)> search = [&](const Element& e) -> bool {
        Node& m = *e.node();
        bool contains = &m == n;
        for (auto& c : m.children)
            contains = search(c) || contains;
        if (contains && !owner && !m.contextMenu.empty()) owner = &m;
        return contains;
    };
    if (!n) return false;
    search(host_.tree());
    if (!owner || !owner->resolvedEnabled) return false;
    for (auto& item : owner->contextMenu)
        if (item.title == title) {
            auto action = item.action;
            if (action) action();
            settle();
            return true;
        }
    return false;
}

namespace {
Node* findList(const Element& root, const std::string& listId) {
    Node* found = nullptr;
    walk(root, [&](Node& n) {
        if (!found && n.isList && (listId.empty() || n.identity == listId)) found = &n;
    });
    return found;
}

std::size_t rowsOf(const Node& list) {
    if (list.lazyRow) return list.lazyRowCount;
    return list.children.empty() ? 0 : list.children[0].node()->children.size();
}
} // namespace

std::size_t ViewDriver::listRowCount(const std::string& listId) const {
    const Node* list = findList(host_.tree(), listId);
    return list ? rowsOf(*list) : 0;
}

bool ViewDriver::deleteRows(const std::vector<std::size_t>& offsets, const std::string& listId) {
    Node* list = findList(host_.tree(), listId);
    if (!list || !list->onDelete || offsets.empty()) return false;
    std::vector<std::size_t> sorted = offsets;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (sorted.back() >= rowsOf(*list)) return false;
    auto action = list->onDelete;
    action(sorted);
    settle();
    return true;
}

bool ViewDriver::scrollList(std::size_t firstRow, const std::string& listId) {
    const bool scrolled = host_.scrollList(firstRow, listId);
    if (scrolled) settle();
    return scrolled;
}

bool ViewDriver::hover(const std::string& key, bool inside) {
    Node* n = inside ? reveal(key) : find(key);
    Window* window = host_.window();
    if (!n || !n->onHover || !window || !window->isVisible() || window->isClosed()) return false;
    // Into the element: a move to the middle of what shows of it, which must show there. Out of
    // it: a move just past the window's bottom-left corner, off the host.
    Point at{-1, -1};
    if (inside) {
        const Point middle = shownMiddle(*n);
        at = host_.convertPointToWindow({middle.x, host_.frame().height() - middle.y});
        const auto under = SimDesktop::shared().windowAt({at.x + window->frame().origin.x, at.y + window->frame().origin.y});
        if (!under || long(under->number) != window->windowNumber()) return false;
    }
    const auto keep = host_.shared_from_this();
    const NSEvent event = NSEvent::mouseEvent(EventType::mouseMoved, at, NSEvent::currentModifierFlags(), runtime::now(),
                                              window->windowNumber(), 0);
    EventQueue::CurrentEventScope scope(event);
    Application::shared().sendEvent(event);
    settle();
    return true;
}

} // namespace platform::ui::declarative
