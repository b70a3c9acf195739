#pragma once

#include "platform/desktop/Geometry.hpp"
#include "platform/ui/declarative/HostingView.hpp"

namespace platform::ui::declarative {

/// Drives a hosted declarative tree as a user would (control API: tests and the console). Elements
/// are found by their `id`, by their text (a text element, a button's label, or the title of a
/// representable button) or by their tooltip. The verbs that click, step, pick, slide, tap, drag
/// or open a context menu are the pointer's: its events go through one `PointerPoster` with the
/// host's window, so they reach only what shows. A host in no window, in a window that is not
/// visible, or where the window server shows another window (or none) at the point, is refused:
/// false, with nothing posted and nothing worked. Every action rebuilds the host at once when it
/// asked for it. Before it works an element that a scroll view hides wholly or in part, it scrolls
/// it into view (`HostingView::Scrolling::scrollIntoView`), as a UI test driver does. Points are
/// in the element's own space (y down from its top-left). It logs nothing. Main thread only.
class ViewDriver {
public:
    explicit ViewDriver(HostingView& host)
        : host_(host) {
        host_.rebuildIfNeeded();
    }

    /// Every text in document order: text elements and the titles of representable buttons.
    std::vector<std::string> texts() const;
    bool hasText(const std::string& text) const;
    /// The element with this id (or the representable whose control has this identifier and the
    /// element none), else the first whose text is `text`, else the first whose whole tooltip
    /// (`help`) is it; null when none.
    Node* find(const std::string& idOrText) const;
    bool exists(const std::string& idOrText) const { return find(idOrText) != nullptr; }
    /// Whether the element (or the representable control) can be worked.
    bool isEnabled(const std::string& idOrText) const;
    /// The native control of a representable element found by id or by title.
    View* nativeView(const std::string& idOrText) const;
    /// The keyboard shortcut in force for the element: that of the nearest element, from the
    /// element itself up through its ancestors, that was given one with `keyboardShortcut` (none
    /// when that one removed it, or when no element was given one).
    std::optional<KeyboardShortcut> keyboardShortcut(const std::string& idOrText) const;

    /// Clicks a button (declarative or representable; a wrapped pop-up opens its menu), a wrapped
    /// text field (it becomes first responder), a text field element (it takes the keys,
    /// `HostingView::focusField`), a picker (its menu opens) or a tappable element; false when
    /// there is none, it is disabled or takes no click. The click is a pointer's press and release
    /// at the middle of what shows of the element (`pointerPoint`): false, with nothing posted,
    /// where the pointer does not reach the host's window.
    bool click(const std::string& idOrText);
    /// Whether `click` would work the element as it stands now (not scrolled into view): there is
    /// one, it is enabled and it takes a click at the middle of what shows of it. Whether the
    /// pointer reaches it there is not asked. Posts nothing.
    bool takesClick(const std::string& idOrText) const;
    /// Where the driver's click on the element lands (global points, y up): the middle of what
    /// shows of it, scrolled into view first. None when there is no such element or the host is
    /// in no window on screen.
    std::optional<CGPoint> pointerPoint(const std::string& idOrText);
    /// Where the point `at` of the element (its own space, y down) stands on the desktop (global
    /// points, y up), as the element stands now (not scrolled into view). None when there is no
    /// such element or the host is in no window.
    std::optional<CGPoint> globalPoint(const std::string& idOrText, Point at) const;
    /// Types into a text field (replacing its text), without committing.
    bool type(const std::string& idOrText, const std::string& text);
    /// Presses Return in a text field.
    bool commit(const std::string& idOrText);
    /// Steps a stepper up (+1) or down (-1) once by a click on its arrow, posted as `click` posts
    /// it; false at its bound and where the pointer does not reach the arrow.
    bool step(const std::string& idOrText, int direction);
    /// Chooses the option with this title in a picker or a representable pop-up as a person does:
    /// a click at its middle opens its menu, where the option is chosen (the menu log records the
    /// session, `UISimulator::menuLog`). False, with nothing posted, when it has no such option or
    /// the pointer does not reach it; false when the menu did not choose it.
    bool pick(const std::string& idOrText, const std::string& optionTitle);
    /// Drags a representable slider's knob through the values with the pointer
    /// (`UISimulator::dragSlider`); false, with nothing posted, where the pointer does not reach it.
    bool slide(const std::string& idOrText, const std::vector<double>& values);
    /// Clicks at a point of the element: the element the host's pointer finds there
    /// (`HostingView::Pointer::elementAt`) must take taps, and receives the tap. False, with
    /// nothing posted, when it does not or the pointer does not reach the point.
    bool tap(const std::string& idOrText, Point at);
    /// Drags from `from` to `to` through `steps` intermediate moves on the element's drag gesture.
    /// Changes come once the pointer has travelled the gesture's minimum distance; with a minimum
    /// distance of 0 the first change is at the press point (translation zero). The end is at
    /// `to`. A press and release at one point gives, with minimum distance 0, one change and the
    /// end there; otherwise nothing. The press, the moves and the release are posted as `click`
    /// posts them (false, with nothing posted, where the pointer does not reach the press).
    bool drag(const std::string& idOrText, Point from, Point to, int steps = 4);
    /// Opens the context menu of the element (or of the nearest element holding it that has one)
    /// with a right click at the middle of what shows of it, and chooses the item with this title
    /// there. False, with nothing posted, when there is no such item or the pointer does not reach
    /// the element; false when the menu that opened did not choose it.
    bool contextMenuItem(const std::string& idOrText, const std::string& itemTitle);
    /// The number of rows of a list (`List`): the list with this id, or the first list of the tree
    /// when `listId` is empty; 0 when there is none.
    std::size_t listRowCount(const std::string& listId = "") const;
    /// Selects the rows at `offsets` of a list (found as by `listRowCount`) and gives the delete
    /// command: its `onDelete` gets the offsets in ascending order without repeats. False (nothing
    /// called) when there is no such list, it has no `onDelete`, an offset is out of range or none
    /// is given.
    bool deleteRows(const std::vector<std::size_t>& offsets, const std::string& listId = "");
    /// Scrolls a list whose rows are made on demand so that row `firstRow` is the first shown
    /// (`HostingView::Scrolling::scrollList`). False when there is no such list.
    bool scrollList(std::size_t firstRow, const std::string& listId = "");
    /// Moves the pointer into (true: to the middle of what shows of it, scrolled into view first)
    /// or out of (false: past the window's bottom-left corner) an element, a move posted as the
    /// pointer's (`PointerPoster::move`): its `onHover` hears it so. False, with nothing
    /// posted, when the element has no `onHover`, the host's window does not show, or another
    /// window covers the element's middle.
    bool hover(const std::string& idOrText, bool inside);
    /// Scrolls the scroll views that hold the element until it shows whole; false when it did
    /// already, or there is none.
    bool scrollIntoView(const std::string& idOrText);

private:
    /// The element, scrolled into view first when a scroll view hides it.
    Node* reveal(const std::string& idOrText);
    /// A point of the host (host space, y down) in its window's space (y up).
    Point inWindow(Point p) const;
    /// A press at `from`, the dragged moves and the release at `to` (host space, y down), posted
    /// with the host's window (`PointerPoster::leftDrag`), the host rebuilt after each: true once
    /// posted, false (nothing posted) where the pointer does not reach `from`.
    bool press(Point from, const std::vector<Point>& moves, Point to);
    /// A left (or `secondary`: right) click at `at` (host space, y down) whose menu chooses the
    /// item `title` (`PointerPoster::clickChoosing`): true when it did.
    bool clickChoosing(Point at, const std::string& title, bool secondary);
    void settle() { host_.rebuildIfNeeded(); }
    HostingView& host_;
};

} // namespace platform::ui::declarative
