#pragma once

#include "platform/ui/declarative/HostingView.hpp"

#include <cstddef>
#include <string>

namespace platform::ui::declarative {

/// The host's scroll operations (`HostingView::scrolling`): its scroll views and the lists that
/// make their rows on demand, moved by the wheel, by points, by rows and to an element through the
/// `ScrollPosition`s the host keeps in its `ScrollStates` (which its build reads). The host
/// forwards its wheel events here. Points are host space (points, y down from the host's
/// top-left). It logs nothing. Main thread only.
class HostingView::Scrolling {
public:
    explicit Scrolling(HostingView& host)
        : host_(host) {}

    /// Shows the rows of a list made with `List(count, makeRow)` from row `firstRow` on (clamped to
    /// the last row) and rebuilds at once: the list with element id `listId`, or the first such
    /// list of the tree when `listId` is empty. False when there is none.
    bool scrollList(std::size_t firstRow, const std::string& listId = "");
    /// The first row shown of that list (0 when there is none).
    std::size_t firstShownRow(const std::string& listId = "") const;
    /// Scrolls the innermost scroll view whose visible part holds `point` by `delta` points
    /// towards the end of its content (negative: back towards its start), as the mouse wheel does:
    /// a list that makes its rows on demand moves by whole rows (at least one). Rebuilds at once.
    /// False when no scroll view lies there or it did not move.
    bool scrollAt(Point point, double delta);
    /// Scrolls the scroll view (or list) with element id `scrollId` by `delta` points as
    /// `scrollAt` does. False when there is no such scroll view or it did not move.
    bool scrollBy(const std::string& scrollId, double delta);
    /// How far the scroll view with element id `scrollId` is scrolled (points; 0 when there is none).
    double scrollOffset(const std::string& scrollId) const;
    /// Scrolls every scroll view that holds the element with tree key `key` (innermost first) just
    /// far enough that the element lies inside its visible part (its top when it is taller than
    /// that part); a list that makes its rows on demand shows the element's row whole. Rebuilds at
    /// once. False when the element was visible already or is not in the tree.
    bool scrollIntoView(const std::string& key);
    /// Whether a scroll view holds the element with tree key `key`.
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
