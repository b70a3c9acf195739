#include "platform/control/PointerPoster.hpp"

#include "platform/control/SimDesktop.hpp"
#include "platform/input/EventQueue.hpp"
#include "platform/internal/UiScript.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Runtime.hpp"
#include "platform/ui/Window.hpp"

#include <algorithm>
#include <memory>

namespace platform::ui {

bool PointerPoster::reaches(Point at) const {
    if (!window_.isVisible() || window_.isClosed()) return false;
    const CGPoint global{at.x + window_.frame().origin.x, at.y + window_.frame().origin.y};
    const auto under = SimDesktop::shared().windowAt(global);
    return under && long(under->number) == window_.windowNumber();
}

void PointerPoster::post(EventType type, Point at, bool keepControl) {
    auto flags = NSEvent::currentModifierFlags();
    if (!keepControl) flags = flags.subtracting(ModifierFlags::control);
    const NSEvent event = NSEvent::mouseEvent(type, at, flags, runtime::now(), window_.windowNumber(), 1);
    {
        EventQueue::CurrentEventScope scope(event);
        Application::shared().sendEvent(event);
    }
    if (afterEach_) afterEach_();
}

bool PointerPoster::leftDrag(Point from, const std::vector<Point>& moves, Point to) {
    if (!reaches(from)) return false;
    // The window may close while its events are handled (a button that closes it).
    const auto keep = window_.weak_from_this().lock();
    post(EventType::leftMouseDown, from, false);
    for (const Point& p : moves)
        post(EventType::leftMouseDragged, p, false);
    post(EventType::leftMouseUp, to, false);
    return true;
}

bool PointerPoster::rightClick(Point at) {
    if (!reaches(at)) return false;
    const auto keep = window_.weak_from_this().lock();
    post(EventType::rightMouseDown, at, true);
    post(EventType::rightMouseUp, at, true);
    return true;
}

bool PointerPoster::move(Point at) {
    // The pointer goes anywhere: what lies under it there decides what it hovers.
    if (!window_.isVisible() || window_.isClosed()) return false;
    const auto keep = window_.weak_from_this().lock();
    post(EventType::mouseMoved, at, true);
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
