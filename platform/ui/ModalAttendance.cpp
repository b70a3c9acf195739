#include "platform/ui/ModalAttendance.hpp"

#include "platform/dispatch/MainThread.hpp"

namespace platform::ui {

bool ModalAttendance::attend(const OpenModal& modal) {
    requireMainThread("ModalAttendance::attend");
    if (!attendant_) return false;
    auto attendant = attendant_; // the attendant may replace itself
    ++depth_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth_};
    attendant(modal);
    return true;
}

} // namespace platform::ui
