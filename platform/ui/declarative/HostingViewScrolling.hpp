#pragma once

#include "platform/ui/declarative/HostingView.hpp"

#include <cstddef>
#include <string>

namespace platform::ui::declarative {

/// The host's scroll operations: its scroll views and the lists that make their rows on demand,
/// moved by the wheel, by points, by rows and to an element through the `ScrollPosition`s the
/// host keeps in its `ScrollStates` (which its build reads). The host forwards its scroll calls
/// here (their doc comments on `HostingView` hold for these). Points are host space (points, y
/// down from the host's top-left). Main thread only.
class HostingView::Scrolling {
public:
    explicit Scrolling(HostingView& host)
        : host_(host) {}

    bool scrollList(std::size_t firstRow, const std::string& listId);
    std::size_t firstShownRow(const std::string& listId) const;
    bool scrollAt(Point point, double delta);
    bool scrollBy(const std::string& scrollId, double delta);
    double scrollOffset(const std::string& scrollId) const;
    bool scrollIntoView(const std::string& key);
    bool inScrollView(const std::string& key) const;
    /// The wheel over the host: `scrollAt` the event's location by `-scrollingDeltaY`. False when
    /// no scroll view lies there or it did not move (the event goes on to the superview).
    bool scrollWheel(const NSEvent& event);

private:
    /// Moves `scroll` by `delta` points (a lazy list by rows) and rebuilds; true when it moved.
    bool scrollNode(Node& scroll, double delta);
    /// Brings the element `key` into the visible part of its innermost scroll view that does not
    /// show it whole; true when a scroll view moved.
    bool revealOnce(const std::string& key);
    /// The host's tree is built anew with the scroll positions as they are now.
    void rebuildNow();

    HostingView& host_;
};

} // namespace platform::ui::declarative
