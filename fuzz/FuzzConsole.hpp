#pragma once

#include "console/CommandTable.hpp"
#include "console/DesktopConsole.hpp"

#include <ostream>
#include <streambuf>

namespace fuzzing {

/// A stream that drops everything written to it, so that a long transcript costs no memory.
class NullStream : public std::ostream {
public:
    NullStream()
        : std::ostream(&buffer_) {}

private:
    class NullBuffer : public std::streambuf {
    protected:
        int overflow(int c) override { return traits_type::not_eof(c); }
        std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    };
    NullBuffer buffer_;
};

/// The options of a fuzz program's console: `commands` for its command table, the rest as a
/// console has them by default.
inline tilmora::DesktopConsole::Options consoleOptions(const tilmora::CommandTable& commands) {
    tilmora::DesktopConsole::Options options;
    options.commands = &commands;
    return options;
}

} // namespace fuzzing
