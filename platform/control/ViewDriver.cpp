#include "platform/control/ViewDriver.hpp"

#include "platform/control/PointerPoster.hpp"
#include "platform/control/UISimulator.hpp"
#include "platform/ui/declarative/HostingViewPointer.hpp"
#include "platform/ui/declarative/HostingViewScrolling.hpp"
#include "platform/ui/declarative/StepperArrows.hpp"
#include "platform/ui/PopUpButton.hpp"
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
    host_.scrolling().scrollIntoView(n->key);
    return find(key);
}

bool ViewDriver::scrollIntoView(const std::string& key) {
    Node* n = find(key);
    return n && host_.scrolling().scrollIntoView(n->key);
}

Point ViewDriver::inWindow(Point p) const {
    return host_.convertPointToWindow({p.x, host_.frame().height() - p.y});
}

bool ViewDriver::press(Point from, const std::vector<Point>& moves, Point to) {
    Window* window = host_.window();
    if (!window) return false;
    const auto keep = host_.shared_from_this();
    std::vector<Point> inside;
    for (const Point& p : moves)
        inside.push_back(inWindow(p));
    return PointerPoster(*window, [this] { settle(); }).leftDrag(inWindow(from), inside, inWindow(to));
}

bool ViewDriver::clickChoosing(Point at, const std::string& title, bool secondary) {
    Window* window = host_.window();
    if (!window) return false;
    const auto keep = host_.shared_from_this();
    return PointerPoster(*window, [this] { settle(); }).clickChoosing(inWindow(at), {title}, secondary);
}

namespace {

/// Whether a click at `point` (host space) on the element acts, as the host's pointer takes it
/// (`HostingView::Pointer::clickElement`): a button, a wrapped button (a pop-up opens its menu) or
/// text field that takes the keys, a tappable element, a stepper's arrows, a picker, a text field
/// element.
bool takesClickAt(const Node& n, Point point) {
    if (n.kind == NodeKind::button && n.action) return true;
    if (n.nativeView) {
        if (dynamic_cast<ui::Button*>(n.nativeView.get())) return true;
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
    return press(middle, {}, middle);
}

bool ViewDriver::takesClick(const std::string& key) const {
    const Node* n = find(key);
    return n && n->resolvedEnabled && takesClickAt(*n, shownMiddle(*n));
}

std::optional<CGPoint> ViewDriver::globalPoint(const std::string& key, Point at) const {
    const Node* n = find(key);
    const Window* window = host_.window();
    if (!n || !window) return std::nullopt;
    const Point inside = inWindow({n->layoutFrame.origin.x + at.x, n->layoutFrame.origin.y + at.y});
    return CGPoint{inside.x + window->frame().origin.x, inside.y + window->frame().origin.y};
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
    if (!press(at, {}, at)) return false;
    Node* after = ScrollStates::findByKey(host_.tree(), stepperKey);
    return after && after->getInt && after->getInt() != before;
}

bool ViewDriver::pick(const std::string& key, const std::string& title) {
    auto* n = reveal(key);
    if (!n || !n->resolvedEnabled) return false;
    if (n->kind == NodeKind::picker) {
        // A click on the picker opens its options in a menu, where the option is chosen.
        const bool known = std::any_of(n->options.begin(), n->options.end(),
                                       [&title](const auto& option) { return option.title == title; });
        return known && clickChoosing(shownMiddle(*n), title, false);
    }
    auto* popUp = dynamic_cast<PopUpButton*>(n->nativeView.get());
    if (!popUp) return false;
    const auto titles = popUp->itemTitles();
    const auto it = std::find(titles.begin(), titles.end(), title);
    if (it == titles.end()) return false;
    const bool picked = UISimulator::pickPopUpItem(*popUp, it - titles.begin());
    settle();
    return picked;
}

bool ViewDriver::slide(const std::string& key, const std::vector<double>& values) {
    auto* n = reveal(key);
    auto* slider = n ? dynamic_cast<Slider*>(n->nativeView.get()) : nullptr;
    if (!slider || !slider->isEnabled) return false;
    const auto keep = n->nativeView;
    const bool dragged = UISimulator::dragSlider(*slider, values);
    settle();
    return dragged;
}

bool ViewDriver::tap(const std::string& key, Point at) {
    auto* root = reveal(key);
    if (!root || !root->resolvedEnabled) return false;
    // A click at that point of the element: the element the host's pointer finds there takes it.
    const Point point{root->layoutFrame.origin.x + at.x, root->layoutFrame.origin.y + at.y};
    Node* lands = host_.pointer().elementAt(point);
    if (!lands || !lands->onTap || !lands->resolvedEnabled) return false;
    return press(point, {}, point);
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
    return press(inHost(from), moves, inHost(to));
}

bool ViewDriver::contextMenuItem(const std::string& key, const std::string& title) {
    Node* n = reveal(key);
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
    const bool known = std::any_of(owner->contextMenu.begin(), owner->contextMenu.end(),
                                   [&title](const auto& item) { return item.title == title; });
    // A right click on the element opens its context menu, where the item is chosen.
    return known && clickChoosing(shownMiddle(*n), title, true);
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
    const bool scrolled = host_.scrolling().scrollList(firstRow, listId);
    if (scrolled) settle();
    return scrolled;
}

bool ViewDriver::hover(const std::string& key, bool inside) {
    Node* n = inside ? reveal(key) : find(key);
    Window* window = host_.window();
    if (!n || !n->onHover || !window) return false;
    PointerPoster poster(*window, [this] { settle(); });
    // Out of the element: a move just past the window's bottom-left corner, off the host.
    if (!inside) return poster.move({-1, -1});
    // Into it: a move to the middle of what shows of it, which must show there.
    const Point middle = shownMiddle(*n);
    const Point at = host_.convertPointToWindow({middle.x, host_.frame().height() - middle.y});
    return poster.reaches(at) && poster.move(at);
}

} // namespace platform::ui::declarative
