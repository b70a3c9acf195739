#include "platform/ui/ToolTips.hpp"

#include "platform/desktop/NSScreen.hpp"
#include "platform/dispatch/RunLoop.hpp"
#include "platform/dispatch/Timer.hpp"
#include "platform/input/NSEvent.hpp"
#include "platform/internal/OwnWindowBridge.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Menu.hpp"
#include "platform/ui/MenuWindow.hpp"
#include "platform/ui/declarative/HostingViewPointer.hpp"

#include <utility>

namespace platform::ui {

ToolTips::ToolTips() {
    // The application is made first, so a reset takes this instance (and its panel) down first.
    (void)Application::shared();
}

ToolTips::~ToolTips() {
    cancelRest();
    hide();
}

ToolTips* ToolTips::existing() {
    return SharedInstance<ToolTips>::exists() ? &shared() : nullptr;
}

bool ToolTips::Spot::sameElement(const Spot& other) const {
    const auto same = [](const auto& a, const auto& b) { return !a.owner_before(b) && !b.owner_before(a); };
    return windowAddress == other.windowAddress && same(element, other.element) && key == other.key &&
           !element.expired();
}

std::optional<ToolTips::Spot> ToolTips::spotAt(CGPoint location) {
    const auto number = OwnWindowBridge::ownWindowAt(location);
    Window* window = number ? Application::shared().windowWithNumber(long(*number)) : nullptr;
    if (!window || !window->isVisible()) return std::nullopt;
    Spot spot;
    spot.window = window->weak_from_this();
    spot.windowAddress = window;
    if (const auto* menu = dynamic_cast<const MenuWindow*>(window)) {
        // An open menu tracks the pointer whichever application is in front.
        const long index = menu->layout().itemAt(location);
        auto item = index >= 0 ? menu->menu()->itemAt(std::size_t(index)) : nullptr;
        if (!item || item->isHidden || item->toolTip.empty()) return std::nullopt;
        spot.text = item->toolTip;
        spot.element = item;
        spot.whileInactive = true;
        return spot;
    }
    // While a menu is open only its items show tooltips.
    if (Application::shared().inputGrab()) return std::nullopt;
    spot.whileInactive = window->allowsToolTipsWhenApplicationIsInactive;
    const auto& content = window->contentView();
    if (!content) return std::nullopt;
    // The views' frames are those the pointer's events see.
    content->layoutSubtreeIfNeeded();
    const Point inWindow{location.x - window->frame().origin.x, location.y - window->frame().origin.y};
    for (View* view = content->hitTest(inWindow); view; view = view->superview()) {
        if (auto* host = dynamic_cast<declarative::HostingView*>(view)) {
            const Point local = host->convertPointFromWindow(inWindow);
            if (const auto* node = host->pointer().toolTipElementAt({local.x, host->frame().height() - local.y})) {
                spot.text = node->helpText;
                spot.element = host->weak_from_this();
                spot.key = node->key;
                return spot;
            }
        }
        if (!view->toolTip.empty()) {
            spot.text = view->toolTip;
            spot.element = view->weak_from_this();
            return spot;
        }
    }
    return std::nullopt;
}

void ToolTips::pointerMoved(CGPoint location, bool buttonHeld) {
    if (buttonHeld) {
        dismiss();
        return;
    }
    const auto spot = spotAt(location);
    if (shown_) {
        if (spot && shownSpot_ && spot->sameElement(*shownSpot_)) return;
        hide();
    }
    if (spot)
        restartRest();
    else
        cancelRest();
}

void ToolTips::dismiss() {
    cancelRest();
    hide();
}

void ToolTips::windowLeftScreen(const Window& window) {
    if (shownSpot_ && shownSpot_->windowAddress == static_cast<const void*>(&window)) hide();
}

void ToolTips::applicationResignedActive() {
    if (shownSpot_ && !shownSpot_->whileInactive) hide();
}

std::optional<std::string> ToolTips::text() const {
    if (!shown_) return std::nullopt;
    return shown_->text();
}

void ToolTips::restartRest() {
    cancelRest();
    rest_ = Timer::make(restDelay, false, [](Timer&) {
        if (auto* tips = existing()) tips->restEnded();
    });
    // It ends in every common mode: while a menu tracks the pointer or a modal panel runs too.
    RunLoop::main().add(rest_, RunLoopMode::common);
}

void ToolTips::cancelRest() {
    if (!rest_) return;
    rest_->invalidate();
    rest_.reset();
}

void ToolTips::restEnded() {
    rest_.reset();
    if (shown_ || NSEvent::pressedMouseButtons() != 0) return;
    const CGPoint pointer = NSEvent::mouseLocation();
    auto spot = spotAt(pointer);
    if (!spot || (!spot->whileInactive && !Application::shared().isActive())) return;
    // The pointer's display; on a display's top or right edge, the window's.
    std::optional<Rect> display;
    for (const auto& screen : NSScreen::screens())
        if (screen.frame().contains(pointer)) {
            display = screen.frame();
            break;
        }
    const auto window = spot->window.lock();
    if (!display && window)
        if (const auto screen = static_cast<const Window*>(window.get())->screen()) display = screen->frame();
    if (!display) return;
    shown_ = std::make_shared<ToolTipWindow>(spot->text);
    shownSpot_ = std::move(spot);
    shown_->place(pointer, *display);
    shown_->orderFrontRegardless();
}

void ToolTips::hide() {
    shownSpot_.reset();
    const auto window = std::exchange(shown_, nullptr);
    if (window) window->close();
}

} // namespace platform::ui
