#pragma once

#include "platform/desktop/Geometry.hpp"
#include "platform/foundation/SharedInstance.hpp"
#include "platform/ui/ToolTipWindow.hpp"

#include <memory>
#include <optional>
#include <string>

namespace platform {
class Timer;
}

namespace platform::ui {

class Responder;
class Window;

/// Shows the tooltip of what the pointer rests on, as a desktop does. What has a tooltip: a
/// retained view (`View::toolTip`; the innermost one under the pointer that has one), a hosted
/// element (`Element::help`; the frontmost under the pointer that has one) and an item of an open
/// menu (`MenuItem::toolTip`), in the program's window that the window server's hit testing finds
/// under the pointer. When the pointer has rested on such an element for `restDelay` seconds of
/// the media clock (the virtual clock on the simulated desktop) without a button held, its tooltip
/// shows in a `ToolTipWindow` beside the pointer, on the display the pointer is on
/// (`ToolTipWindow::place`): in a window that shows tooltips while the application is inactive
/// (`Window::allowsToolTipsWhenApplicationIsInactive`: the snap bar's panel) and in an open menu
/// whichever application is in front, in the program's other windows only while it is the active
/// application and no menu is open. One tooltip shows at a time; its panel is made when it shows and closed when it
/// hides, so the program's window list holds it only while it shows.
///
/// It hides when the pointer moves off its element (a move on the element keeps it), when a
/// mouse button goes down, a key is pressed, text is committed or the wheel turns (then the
/// pointer must move and rest again to bring a tooltip back), when its element's window leaves
/// the screen, and when the program resigns active (unless that window shows tooltips then). The
/// input simulator tells it of the user's input before the input goes anywhere (`SimInput`: moves,
/// presses, keys, the wheel; `PointerPoster::pressInPlace`), the application of windows that
/// leave the screen and of its resigning. A shared instance of the program. Main thread; logs
/// nothing.
class ToolTips {
public:
    static ToolTips& shared() { return SharedInstance<ToolTips>::get(); }
    /// The shared instance when it exists; null otherwise (nothing is made).
    static ToolTips* existing();
    ~ToolTips();

    /// How long the pointer rests before a tooltip shows (seconds).
    static constexpr double restDelay = 1.0;

    /// The pointer moved to `location` (global points, y up), with a button held or not: a
    /// tooltip shown for another element than the one under it now hides, and the rest begins
    /// again over an element that has a tooltip (none while a button is held).
    void pointerMoved(CGPoint location, bool buttonHeld);
    /// A button went down, a key was pressed, text was committed or the wheel turned: the tooltip
    /// hides and the rest ends.
    void dismiss();
    /// `window` left the screen (ordered out, closed): a tooltip of its element hides.
    void windowLeftScreen(const Window& window);
    /// The application resigned active: a tooltip of a window that does not show tooltips while
    /// the application is inactive hides.
    void applicationResignedActive();

    /// The panel of the tooltip that shows; null while none does.
    const std::shared_ptr<ToolTipWindow>& window() const { return shown_; }
    /// The text of the tooltip that shows; none while none does.
    std::optional<std::string> text() const;

private:
    friend class SharedInstance<ToolTips>;
    ToolTips();

    /// An element that has a tooltip, under the pointer.
    struct Spot {
        std::weak_ptr<Responder> window;
        /// The window's address, to know it while it is destroyed.
        const void* windowAddress = nullptr;
        /// The view, the hosting view of a hosted element, or the menu item.
        std::weak_ptr<void> element;
        /// A hosted element's tree key; empty otherwise.
        std::string key;
        std::string text;
        /// Whether the tooltip shows while the application is inactive.
        bool whileInactive = false;
        bool sameElement(const Spot& other) const;
    };
    /// The element with a tooltip under `location` (global points, y up); none when there is none.
    static std::optional<Spot> spotAt(CGPoint location);

    void restartRest();
    void cancelRest();
    /// The rest ended: the tooltip of the element under the pointer shows, when it may.
    void restEnded();
    void hide();

    std::shared_ptr<Timer> rest_;
    std::shared_ptr<ToolTipWindow> shown_;
    std::optional<Spot> shownSpot_;
};

} // namespace platform::ui
