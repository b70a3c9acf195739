#pragma once

#include "platform/dispatch/DispatchQueue.hpp"
#include "platform/dispatch/DispatchSemaphore.hpp"
#include "platform/dispatch/DispatchTime.hpp"
#include "platform/dispatch/Thread.hpp"
#include "platform/foundation/SQLiteDatabase.hpp"

#include <optional>

namespace testsupport {

/// Holds the exclusive lock of `holder`'s database from construction on. Given `heldFor`, a worker
/// lets go of it after that long on the platform's clock, running while another connection waits;
/// without, the lock stays until `end`.
class ExclusiveLockHold {
public:
    ExclusiveLockHold(platform::SQLiteDatabase& holder, std::optional<double> heldFor)
        : holder_(holder)
        , heldFor_(heldFor) {
        holder_.exec("BEGIN EXCLUSIVE");
        if (heldFor_)
            platform::DispatchQueue::global().async([&holder, released = released_, hold = *heldFor_] {
                platform::Thread::sleep(hold);
                holder.exec("COMMIT");
                released.signal();
            });
    }
    ExclusiveLockHold(const ExclusiveLockHold&) = delete;
    ExclusiveLockHold& operator=(const ExclusiveLockHold&) = delete;

    /// Waits until the worker has let go of the lock; where there is none, lets go of it here.
    void end() {
        if (heldFor_)
            released_.wait(platform::DispatchTime::distantFuture());
        else
            holder_.exec("COMMIT");
    }

private:
    platform::SQLiteDatabase& holder_;
    std::optional<double> heldFor_;
    platform::DispatchSemaphore released_;
};

} // namespace testsupport
