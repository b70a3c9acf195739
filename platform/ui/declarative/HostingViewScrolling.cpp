// The hosting view's scrolling: its scroll views and the lists that make their rows on demand,
// moved by the wheel, by points and to an element through their `ScrollPosition`s.
#include "platform/ui/declarative/HostingViewScrolling.hpp"

#include "platform/dispatch/MainThread.hpp"

#include <algorithm>
#include <cmath>

namespace platform::ui::declarative {

bool HostingView::Scrolling::scrollList(std::size_t firstRow, const std::string& listId) {
    requireMainThread("HostingView::scrollList");
    host_.rebuildIfNeeded();
    Node* list = ScrollStates::findLazyList(host_.tree_, listId);
    if (!list) return false;
    host_.scrolling_.position(list->key, ScrollPosition::Unit::rows).setFirstRow(firstRow, list->lazyRowCount);
    rebuildNow();
    return true;
}

std::size_t HostingView::Scrolling::firstShownRow(const std::string& listId) const {
    Node* list = ScrollStates::findLazyList(host_.tree_, listId);
    if (!list) return 0;
    const ScrollPosition* position = host_.scrolling_.find(list->key);
    return position ? position->firstRow() : 0;
}

bool HostingView::Scrolling::scrollNode(Node& scroll, double delta) {
    const std::string key = scroll.key;
    if (scroll.lazyRow) {
        ScrollPosition::Limits limits;
        if (!scroll.children.empty() && !scroll.children[0].node()->children.empty())
            limits.rowHeight = scroll.children[0].node()->children[0].node()->layoutFrame.height();
        limits.rowCount = scroll.lazyRowCount;
        if (!host_.scrolling_.position(key, ScrollPosition::Unit::rows).scrollBy(delta, limits)) return false;
        rebuildNow();
        return true;
    }
    // By points; the layout limits the offset to the content's overhang.
    const double before = scroll.scrollOffset;
    ScrollPosition& position = host_.scrolling_.position(key, ScrollPosition::Unit::points);
    position.setOffset(before);
    if (!position.scrollBy(delta, {})) return false;
    rebuildNow();
    Node* after = ScrollStates::findByKey(host_.tree_, key);
    return after && std::abs(after->scrollOffset - before) > 0.01;
}

bool HostingView::Scrolling::scrollAt(Point point, double delta) {
    requireMainThread("HostingView::scrollAt");
    host_.rebuildIfNeeded();
    Node* scroll = ScrollStates::scrollAt(host_.tree_, point);
    return scroll && scrollNode(*scroll, delta);
}

bool HostingView::Scrolling::scrollBy(const std::string& scrollIdText, double delta) {
    requireMainThread("HostingView::scrollBy");
    const std::string scrollId = scrollIdText; // a node's own id goes with the node at a rebuild
    host_.rebuildIfNeeded();
    Node* scroll = ScrollStates::findScroll(host_.tree_, scrollId);
    return scroll && scrollNode(*scroll, delta);
}

double HostingView::Scrolling::scrollOffset(const std::string& scrollId) const {
    Node* scroll = ScrollStates::findScroll(host_.tree_, scrollId);
    return scroll ? scroll->scrollOffset : 0;
}

bool HostingView::Scrolling::revealOnce(const std::string& key) {
    std::vector<Node*> scrolls;
    Node* node = ScrollStates::findByKey(host_.tree_, key, &scrolls);
    if (!node || !node->scrolledOut) return false;
    for (auto it = scrolls.rbegin(); it != scrolls.rend(); ++it) {
        Node& scroll = **it;
        const Rect shown = scroll.visibleFrame;
        const Rect f = node->layoutFrame;
        if (shown.isNull()) continue;
        if (scroll.lazyRow) {
            // The element's row becomes the first shown when it is not whole.
            for (const auto& [cellKey, row] : host_.scrolling_.cells(scroll.key)) {
                if (key != cellKey && key.rfind(cellKey + "/", 0) != 0 && key.rfind(cellKey + "#", 0) != 0)
                    continue;
                if (f.minY() >= shown.minY() && f.maxY() <= shown.maxY()) break;
                ScrollPosition& position = host_.scrolling_.position(scroll.key, ScrollPosition::Unit::rows);
                if (position.firstRow() == row) break;
                position.setFirstRow(row, scroll.lazyRowCount);
                rebuildNow();
                return true;
            }
            continue;
        }
        const bool vertical = scroll.scrollVertical;
        const double delta = ScrollPosition::revealDistance(vertical ? f.minY() : f.minX(), vertical ? f.maxY() : f.maxX(),
                                                            vertical ? shown.minY() : shown.minX(),
                                                            vertical ? shown.maxY() : shown.maxX());
        if (std::abs(delta) > 0.01 && scrollNode(scroll, delta)) return true;
    }
    return false;
}

bool HostingView::Scrolling::scrollIntoView(const std::string& keyText) {
    requireMainThread("HostingView::scrollIntoView");
    const std::string key = keyText; // a node's own key goes with the node at a rebuild
    host_.rebuildIfNeeded();
    bool moved = false;
    // Each pass moves one scroll view; nested ones take a pass each.
    for (int pass = 0; pass < 8 && revealOnce(key); ++pass)
        moved = true;
    return moved;
}

bool HostingView::Scrolling::inScrollView(const std::string& key) const {
    std::vector<Node*> scrolls;
    return ScrollStates::findByKey(host_.tree_, key, &scrolls) && !scrolls.empty();
}

bool HostingView::Scrolling::scrollWheel(const NSEvent& event) {
    const Point local = host_.locationOfEvent(event);
    return scrollAt({local.x, host_.frame().height() - local.y}, -event.scrollingDeltaY);
}

void HostingView::Scrolling::rebuildNow() {
    host_.dirty_ = true;
    host_.rebuildIfNeeded();
}

} // namespace platform::ui::declarative
