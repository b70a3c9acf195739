#pragma once

#include "platform/control/SimDesktop.hpp"
#include "platform/desktop/NSScreen.hpp"
#include "platform/ui/Window.hpp"
#include "platform/ui/declarative/HostingView.hpp"

#include <memory>

namespace testsupport {

/// A view as a person sees it: the content view of a titled window ordered front on the simulated
/// desktop's first screen, which the window server shows, so that the pointer's events (the
/// drivers' `PointerPoster`) reach it. A desktop without a display gets the laptop's
/// (`SimDesktop::useLaptop`) first. Main thread.
class ShownWindow {
public:
    /// Shows `content` with the bottom-left of the window's content area at `origin` (global
    /// points, y up); the content area has the view's size.
    explicit ShownWindow(std::shared_ptr<platform::ui::View> content, platform::CGPoint origin = {100, 100})
        : content_(std::move(content)) {
        if (platform::NSScreen::screens().empty()) platform::SimDesktop::shared().useLaptop();
        window_ = std::make_shared<platform::ui::Window>(platform::CGRect{origin, content_->frame().size},
                                                         platform::ui::StyleMask::titled);
        window_->setContentView(content_);
        window_->orderFront();
    }
    /// A hosting view of `root` with frame `frame` (its size counts), shown so.
    ShownWindow(std::shared_ptr<platform::ui::declarative::ViewBase> root, platform::CGRect frame,
                platform::CGPoint origin = {100, 100})
        : ShownWindow(std::make_shared<platform::ui::declarative::HostingView>(std::move(root), frame),
                      origin) {}

    platform::ui::Window& window() const { return *window_; }
    const std::shared_ptr<platform::ui::Window>& windowPointer() const { return window_; }
    /// The content view as the hosting view it is (when it is one).
    platform::ui::declarative::HostingView& host() const {
        return static_cast<platform::ui::declarative::HostingView&>(*content_);
    }

private:
    std::shared_ptr<platform::ui::View> content_;
    std::shared_ptr<platform::ui::Window> window_;
};

} // namespace testsupport
