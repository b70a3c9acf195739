#include "platform/internal/DesktopModel.hpp"

#include <cmath>
#include <limits>

namespace platform::desktop_detail {

void DesktopModel::setMinimized(WindowRecord& w, bool minimized) {
    if (minimized && !w.spec.minimized) w.minimizedOrder = ++minimizeCount;
    w.spec.minimized = minimized;
}

void DesktopModel::clickDockIcon(pid_t pid) {
    if (!liveApp(pid)) return;
    const std::vector<std::uint32_t> mine = appWindowsInOrder(pid);
    WindowRecord* last = nullptr;
    for (const auto n : mine) {
        WindowRecord& w = windows.at(n);
        if (!w.spec.minimized) {
            last = nullptr;
            break;
        }
        // Front to back: of windows minimized together (opened so), the front one.
        if (!last || w.minimizedOrder > last->minimizedOrder) last = &w;
    }
    if (last) {
        setMinimized(*last, false);
        raise(last->number);
    }
    makeFrontmost(pid, false);
}

std::optional<double> DesktopModel::visibleTopAt(CGPoint location) const {
    const DisplayRecord* nearest = nullptr;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (const auto& d : displays) {
        const CGRect& f = d.spec.frame;
        const double dx = location.x < f.minX()   ? f.minX() - location.x
                          : location.x > f.maxX() ? location.x - f.maxX()
                                                  : 0;
        const double dy = location.y < f.minY()   ? f.minY() - location.y
                          : location.y > f.maxY() ? location.y - f.maxY()
                                                  : 0;
        const double distance = std::hypot(dx, dy);
        if (!nearest || distance < nearestDistance) {
            nearest = &d;
            nearestDistance = distance;
        }
    }
    if (!nearest) return std::nullopt;
    // A display without a visible frame (0 high) has no menu bar to keep below.
    const CGRect visible = nearest->visibleFrame();
    return visible.height() > 0 ? visible.maxY() : nearest->spec.frame.maxY();
}

} // namespace platform::desktop_detail
