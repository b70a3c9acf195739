// wait <seconds>

#include "console/CommandArgs.hpp"
#include "console/CommandError.hpp"
#include "console/CommandRegistration.hpp"
#include "console/ConsoleSession.hpp"

namespace tilmora {

namespace {

/// The seconds a `wait` line lets pass.
double parseSeconds(const CommandArgs& args) {
    const double seconds = args.number(1);
    if (seconds < 0 || seconds > 86400) throw CommandError("wait takes 0 to 86400 seconds");
    return seconds;
}

void waitCommand(ConsoleSession& session, const CommandArgs& args) {
    session.advance(parseSeconds(args));
}

const CommandRegistration registration({
    {.name = "wait",
     .arguments = ArgumentCheck::exactly(1, "usage: wait <seconds>"),
     .handler = waitCommand,
     .check = CommandCheck::parsing(parseSeconds),
     .help = {"wait <seconds>"},
     .helpOrder = 600},
});

} // namespace

} // namespace tilmora
