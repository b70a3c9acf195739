#include "platform/foundation/SystemLog.hpp"

#include "platform/foundation/SharedInstance.hpp"
#include "platform/foundation/StandardError.hpp"
#include "platform/foundation/Text.hpp"
#include "platform/internal/SystemLogRecord.hpp"

#include <mutex>

namespace platform {

void systemLog(std::string_view message) {
    auto& r = SharedInstance<system_log_detail::Record>::get();
    // A name inside the message (a path, a display's name) keeps the entry on its one line.
    const std::string line = Text::lineBreaksEscaped(message);
    bool echo = false;
    {
        std::lock_guard<std::mutex> hold(r.mutex);
        r.lines.push_back(line);
        echo = r.echo;
    }
    if (echo) StandardError::write("tilmora[system]: " + line + "\n");
}

} // namespace platform
