// desktop laptop | laptop-external | two-displays | default
// desktop load <file.json>

#include "console/CommandArgs.hpp"
#include "console/CommandError.hpp"
#include "console/CommandRegistration.hpp"
#include "console/ConsoleSession.hpp"
#include "console/DesktopFile.hpp"

namespace tilmora {

namespace {

constexpr const char* kUsage =
    "usage: desktop default | laptop | laptop-external | two-displays | load <file.json>";

/// What a `desktop` line builds: a named desktop, a desktop file, or nothing (the desktop an
/// interactive session built at its start, untouched since, is named: a note).
struct DesktopLine {
    enum class Kind { startDesktop, named, file } kind;
    std::string name;
};

DesktopLine parseDesktop(const ConsoleSession& session, const CommandArgs& args) {
    const bool load = args.text(1) == "load";
    const std::string& named = load && args.size() == 3 ? args.text(2) : args.text(1);
    if (args.size() <= 3 && session.onStartDesktop(named)) return {DesktopLine::Kind::startDesktop, named};
    if (session.programState() == ConsoleSession::ProgramState::running)
        throw CommandError("the desktop cannot change while the program runs: `program quit` first");
    if (load) {
        if (args.size() != 3) throw CommandError("usage: desktop load <file.json>");
        DesktopFile::checkFile(named);
        return {DesktopLine::Kind::file, named};
    }
    if (args.size() != 2) throw CommandError(kUsage);
    if (!DesktopFile::knows(named))
        throw CommandError("unknown desktop: " + named + " (" + DesktopFile::names() + ", load FILE)");
    return {DesktopLine::Kind::named, named};
}

void checkDesktop(ConsoleSession& session, const CommandArgs& args) {
    parseDesktop(session, args);
}

void desktopCommand(ConsoleSession& session, const CommandArgs& args) {
    const DesktopLine line = parseDesktop(session, args);
    if (line.kind == DesktopLine::Kind::startDesktop) {
        session.out() << "note: the session is on the "
                      << (args.text(1) == "load" ? line.name : line.name + " desktop")
                      << " already, as it started\n";
        return;
    }
    session.leaveStartDesktop();
    if (line.kind == DesktopLine::Kind::file) {
        DesktopFile::loadFile(line.name);
        return;
    }
    DesktopFile::useNamed(line.name);
    session.settle();
}

const CommandRegistration registration({
    {.name = "desktop",
     .arguments = ArgumentCheck::between(1, 2, kUsage),
     .handler = desktopCommand,
     .check = checkDesktop,
     .help = {"desktop default | laptop | laptop-external | two-displays", "desktop load <file.json>"},
     .words = {"default", "laptop", "laptop-external", "two-displays", "load"},
     .helpOrder = 100},
});

} // namespace

} // namespace tilmora
