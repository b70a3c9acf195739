#include "platform/ui/ModalAttendance.hpp"

#include "platform/dispatch/MainThread.hpp"
#include "platform/internal/Kernel.hpp"

namespace platform::ui {

bool ModalAttendance::attend(const OpenModal& modal) {
    requireMainThread("ModalAttendance::attend");
    if (!attendant_) return false;
    auto attendant = attendant_; // the attendant may replace itself
    ++depth_;
    // The main queue goes on while the person answers, as in any nested run loop.
    auto& kernel = platform::detail::Kernel::get();
    struct Leave {
        int& depth;
        platform::detail::Kernel& kernel;
        int blockDepth;
        ~Leave() {
            --depth;
            kernel.endModalMainQueue(blockDepth);
        }
    } leave{depth_, kernel, kernel.beginModalMainQueue()};
    attendant(modal);
    return true;
}

} // namespace platform::ui
