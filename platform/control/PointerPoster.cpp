#include "platform/control/PointerPoster.hpp"

#include "platform/control/SimDesktop.hpp"
#include "platform/control/SimInput.hpp"
#include "platform/input/EventQueue.hpp"
#include "platform/internal/InputState.hpp"
#include "platform/internal/OwnWindowBridge.hpp"
#include "platform/internal/UiScript.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Runtime.hpp"
#include "platform/ui/ToolTips.hpp"
#include "platform/ui/Window.hpp"

#include <algorithm>
#include <memory>

namespace platform::ui {

namespace {

/// While a driver posts: where nothing routes the pointer (no routing hook is installed) it goes
/// to the program's windows the window server shows under it, and where the application never ran
/// (the queue has no handler) the application handles the queue's events, as it does once it runs.
/// What it installed goes at the end of the scope.
class DriverRouting {
public:
    DriverRouting() {
        auto& input = input_detail::state();
        if (!input.pointerGoesToProgram) {
            input.pointerGoesToProgram = [](CGPoint p) {
                return OwnWindowBridge::ownWindowAt(p).has_value();
            };
            routed_ = true;
        }
        auto& queue = EventQueue::shared();
        if (!queue.hasEventHandler()) {
            queue.setEventHandler([](const NSEvent& event) { Application::shared().sendEvent(event); });
            handled_ = true;
        }
    }
    ~DriverRouting() {
        if (routed_) input_detail::state().pointerGoesToProgram = nullptr;
        if (handled_) EventQueue::shared().setEventHandler(nullptr);
    }
    DriverRouting(const DriverRouting&) = delete;
    DriverRouting& operator=(const DriverRouting&) = delete;

private:
    bool routed_ = false;
    bool handled_ = false;
};

} // namespace

CGPoint PointerPoster::global(Point at) const {
    return {at.x + window_.frame().origin.x, at.y + window_.frame().origin.y};
}

bool PointerPoster::reaches(Point at) const {
    if (!window_.isVisible() || window_.isClosed()) return false;
    const CGPoint p = global(at);
    // The window server keeps the pointer on the displays: a point it would move lies on none.
    const CGPoint kept = input_detail::keepOnDisplays(p);
    if (kept.x != p.x || kept.y != p.y) return false;
    const auto under = SimDesktop::shared().windowAt(p);
    return under && long(under->number) == window_.windowNumber();
}

void PointerPoster::dispatched() {
    // The main queue's next turn, taken now: the verb has been handled when it returns.
    EventQueue::shared().dispatchPending();
    if (afterEach_) afterEach_();
}

void PointerPoster::moveTo(Point at) {
    SimInput::shared().moveMouse(global(at));
    dispatched();
}

void PointerPoster::button(long button, bool down) {
    auto& input = SimInput::shared();
    down ? input.mouseDown(button) : input.mouseUp(button);
    dispatched();
}

bool PointerPoster::leftDrag(Point from, const std::vector<Point>& moves, Point to) {
    if (!reaches(from)) return false;
    // The window may close while its events are handled (a button that closes it).
    const auto keep = window_.weak_from_this().lock();
    const DriverRouting routing;
    auto& input = SimInput::shared();
    const ModifierFlags held = NSEvent::currentModifierFlags();
    // Control would make the press a secondary one: it is let go for the press.
    const bool control = held.contains(ModifierFlags::control);
    moveTo(from);
    if (control) input.setModifierFlags(held.subtracting(ModifierFlags::control));
    button(0, true);
    for (const Point& p : moves)
        moveTo(p);
    const Point last = moves.empty() ? from : moves.back();
    if (last.x != to.x || last.y != to.y) moveTo(to);
    button(0, false);
    if (control) input.setModifierFlags(held);
    return true;
}

bool PointerPoster::rightClick(Point at) {
    if (!reaches(at)) return false;
    const auto keep = window_.weak_from_this().lock();
    const DriverRouting routing;
    moveTo(at);
    button(1, true);
    button(1, false);
    return true;
}

bool PointerPoster::move(Point at) {
    // The pointer goes anywhere: what lies under it there decides what it hovers.
    if (!window_.isVisible() || window_.isClosed()) return false;
    const auto keep = window_.weak_from_this().lock();
    const DriverRouting routing;
    moveTo(at);
    return true;
}

bool PointerPoster::pressInPlace(Point at) {
    if (!reaches(at)) return false;
    const auto keep = window_.weak_from_this().lock();
    // A press hides the tooltip that shows, as the pointer's does.
    if (auto* tips = ToolTips::existing()) tips->dismiss();
    const auto flags = NSEvent::currentModifierFlags().subtracting(ModifierFlags::control);
    for (const EventType type : {EventType::leftMouseDown, EventType::leftMouseUp}) {
        const NSEvent event = NSEvent::mouseEvent(type, at, flags, runtime::now(), window_.windowNumber(), 1);
        {
            EventQueue::CurrentEventScope scope(event);
            Application::shared().sendEvent(event);
        }
        if (afterEach_) afterEach_();
    }
    return true;
}

namespace {

/// The choice queued for the menu a click opens: it notes that a menu took it.
struct QueuedChoice {
    std::shared_ptr<bool> taken;
    std::vector<std::string> path;
    MenuPick operator()(Menu&) const {
        *taken = true;
        return MenuPick{path, 0.0, nullptr};
    }
};

} // namespace

bool PointerPoster::clickChoosing(Point at, const std::vector<std::string>& path, bool secondary) {
    if (!reaches(at)) return false;
    auto& script = UiScript::shared();
    const auto taken = std::make_shared<bool>(false);
    const std::size_t logged = script.menuLog.size();
    script.menuScript.push_front(QueuedChoice{taken, path});
    secondary ? rightClick(at) : click(at);
    if (!*taken) {
        // No menu opened: the choice goes, wherever it stands in the queue now.
        auto& queue = script.menuScript;
        queue.erase(std::remove_if(queue.begin(), queue.end(),
                                   [&taken](const auto& choose) {
                                       const auto* mine = choose.template target<QueuedChoice>();
                                       return mine && mine->taken == taken;
                                   }),
                    queue.end());
        return false;
    }
    const auto& log = script.menuLog;
    return std::any_of(
        log.begin() + long(std::min(logged, log.size())), log.end(),
        [&path](const MenuRecord& record) { return record.picked && record.pickedPath == path; });
}

} // namespace platform::ui
