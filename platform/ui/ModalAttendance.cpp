#include "platform/ui/ModalAttendance.hpp"

#include "platform/dispatch/MainThread.hpp"
#include "platform/internal/Kernel.hpp"
#include "platform/internal/UiScript.hpp"

namespace platform::ui {

Answerer ModalAttendance::answer(const OpenModal& modal) {
    requireMainThread("ModalAttendance::answer");
    if (UiScript::shared().answerQueued(modal.kind)) return Answerer::queued;
    if (!attendant_) return Answerer::rule;
    if (modal.show && !modal.show()) return Answerer::rule;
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
    return attendant(modal) ? Answerer::person : Answerer::rule;
}

} // namespace platform::ui
