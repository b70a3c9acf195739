// app install <bundle-id> "<name>" [launch-delay S]
// app launch <bundle-id> | app quit <bundle-id> | app focus <bundle-id>

#include "console/CommandArgs.hpp"
#include "console/CommandError.hpp"
#include "console/CommandRegistration.hpp"
#include "console/ConsoleSession.hpp"
#include "console/DesktopQueries.hpp"
#include "platform/control/SimDesktop.hpp"

#include <vector>

namespace tilmora {

namespace {

/// The longest launch delay an application may have: one day, in seconds.
constexpr double kMaxLaunchDelay = 86400;

/// An `app` line read whole, its application found as the verb needs it (installed for `launch`,
/// running for `quit` and `focus`), before anything changes.
struct AppLine {
    std::string verb;
    platform::AppSpec spec;
    /// The instances `quit` ends, the one `focus` brings to the front.
    std::vector<pid_t> pids;
};

AppLine parseApp(const CommandArgs& args) {
    AppLine line;
    line.verb = args.text(1);
    const std::string& bundle = args.text(2);
    auto& desktop = platform::SimDesktop::shared();
    if (bundle.empty()) throw CommandError("a bundle id cannot be empty");
    line.spec.bundleIdentifier = bundle;
    if (line.verb == "install") {
        if (args.size() < 4 || !args.quoted(3))
            throw CommandError("usage: app install <bundle-id> \"<name>\" [launch-delay S]");
        line.spec.localizedName = args.text(3);
        if (args.size() >= 5 && args.text(4) == "launch-delay") {
            if (args.size() == 5) throw CommandError("launch-delay needs a number of seconds");
            if (args.size() > 6) throw CommandError("unexpected: " + args.text(6));
            line.spec.launchDelay = args.number(5);
            if (line.spec.launchDelay < 0) throw CommandError("a delay cannot be negative");
            if (line.spec.launchDelay > kMaxLaunchDelay)
                throw CommandError("launch-delay " + args.text(5) + ": at most 86400 seconds");
        } else if (args.size() != 4) {
            throw CommandError("unexpected: " + args.text(4));
        }
        return line;
    }
    if (args.size() != 3) throw CommandError("unexpected: " + args.text(3));
    if (line.verb == "launch") {
        if (!desktop.isInstalled(bundle)) throw CommandError("application not installed: " + bundle);
    } else if (line.verb == "quit") {
        line.pids = desktop.pids(bundle);
        if (line.pids.empty()) throw CommandError("application not running: " + bundle);
        for (pid_t pid : line.pids) {
            if (pid == desktop.programPid())
                throw CommandError("app quit " + bundle + ": the program itself ends with \"quit\"");
        }
    } else if (line.verb == "focus") {
        line.pids = {DesktopQueries::firstPid(bundle)};
    } else {
        throw CommandError("unknown app command: " + line.verb);
    }
    return line;
}

void appCommand(ConsoleSession& session, const CommandArgs& args) {
    const AppLine line = parseApp(args);
    session.leaveStartDesktop();
    auto& desktop = platform::SimDesktop::shared();
    if (line.verb == "install") {
        desktop.install(line.spec);
    } else if (line.verb == "launch") {
        if (desktop.launch(line.spec.bundleIdentifier) == 0)
            throw CommandError("application not installed: " + line.spec.bundleIdentifier);
    } else if (line.verb == "quit") {
        for (pid_t pid : line.pids)
            desktop.quit(pid);
    } else {
        // As a click on its Dock icon: a window it has all minimized comes back.
        desktop.clickDockIcon(line.pids.front());
    }
}

const CommandRegistration registration({
    {.name = "app",
     .arguments = ArgumentCheck::atLeast(2, "usage: app install|launch|quit|focus <bundle-id> ..."),
     .handler = appCommand,
     .check = CommandCheck::parsing(parseApp),
     .help = {"app install <bundle-id> \"<name>\" [launch-delay S]",
              "app launch <bundle-id> | app quit <bundle-id> | app focus <bundle-id>"},
     .words = {"install", "launch", "quit", "focus"},
     .helpOrder = 300},
});

} // namespace

} // namespace tilmora
