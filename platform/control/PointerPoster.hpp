#pragma once

#include "platform/input/EventType.hpp"
#include "platform/ui/Rect.hpp"

#include <functional>
#include <string>
#include <vector>

namespace platform::ui {

class Window;

/// The pointer of the drivers (`UISimulator`, `ViewDriver`, the console's `ui` verbs): a person's
/// hand on the mouse, aimed at one window. Each event goes the way the window server sends a
/// person's (`SimInput`): the global pointer moves to the event's point first (a move, hover and
/// the snap bar's rules follow it), the press and release go where `SimInput` routes them (the
/// program's event queue, its local monitors, an open menu's input grab), and the queue is
/// dispatched once per event, so each verb has been handled when it returns. Where nothing routes
/// the pointer and the application never ran (a test of views of a program that never launched),
/// the events still reach the program's windows under the pointer and the application handles
/// them. Points are the window's space (points, y up from its bottom-left).
///
/// Like a pointer, it reaches only what shows: a window that is not visible, is closed, or that
/// the window server does not show there (a point on no display, or another window in front of
/// the point, `SimDesktop::windowAt`) takes nothing, and nothing is posted; the pointer does not
/// move. There is no other way in: what the pointer cannot reach is not worked. It logs nothing.
/// Main thread only.
class PointerPoster {
public:
    /// `afterEach` (may be null) runs after every posted event, e.g. to rebuild a hosted tree at once.
    explicit PointerPoster(Window& window, std::function<void()> afterEach = nullptr)
        : window_(window)
        , afterEach_(std::move(afterEach)) {}

    /// Whether a press at `at` reaches the window: it is visible and not closed, the point lies on
    /// a display, and the window server's window at that point is this one.
    bool reaches(Point at) const;

    /// A left press at `from`, a dragged move to each of `moves` in order and the release at `to`.
    /// The modifier keys held now go with them, less Control (which would make the press a
    /// secondary one). True once posted; false, with nothing posted, when `from` is not reached.
    bool leftDrag(Point from, const std::vector<Point>& moves, Point to);
    /// A left click: the pointer moves to `at`, presses and releases there (`leftDrag` without moves).
    bool click(Point at) { return leftDrag(at, {}, at); }
    /// A secondary click: the right button's press and release at `at`, with the modifier keys
    /// held now (a view's context menu opens on the press, `View::rightMouseDown`).
    bool rightClick(Point at);
    /// The pointer moves to `at` with no button held (`EventType::mouseMoved`): it may go anywhere
    /// on the displays (the window server keeps it there), off the window too, where the views it
    /// left hear so. False, with nothing posted, when the window is not visible or is closed; check
    /// `reaches` first for a move that must land on it.
    bool move(Point at);
    /// A click as an accessibility client presses a control (the console's `menu`): the press and
    /// release at `at` go straight to the application (`Application::sendEvent`, each the current
    /// event while it is handled). The pointer stays where it is and no monitor sees them. True
    /// once posted; false, with nothing posted, when `at` is not reached.
    bool pressInPlace(Point at);

    /// A left click (or with `secondary`, a right click) at `at` whose menu chooses the item at
    /// `path` (item titles from the top menu down; empty: the menu is dismissed): the choice is
    /// queued for the next menu to open (`UISimulator::scriptMenuPick`, ahead of any queued
    /// before, since the menu the click opens is the next one) and never left behind: when no
    /// menu took it (nothing posted, or the click opened none), it is dropped. True when a menu
    /// opened and chose that item (`MenuRecord::picked`, the menu log records it).
    bool clickChoosing(Point at, const std::vector<std::string>& path, bool secondary = false);

    /// The window's point `at` in global points, where the pointer goes for it.
    CGPoint global(Point at) const;

private:
    /// The pointer moves to `at` (a move, or a dragged move while a button is down); the queue is
    /// dispatched and `afterEach_` runs.
    void moveTo(Point at);
    /// Presses (`down`) or releases `button` (0 left, 1 right) where the pointer stands, as
    /// `moveTo` posts.
    void button(long button, bool down);
    /// Hands the queued events to the application now and runs `afterEach_`.
    void dispatched();

    Window& window_;
    std::function<void()> afterEach_;
};

} // namespace platform::ui
