// screen add <number|none> frame X Y W H visible X Y W H [scale S] [name "N"]
// screen remove <number>
// screen mover available|missing|refusing

#include "console/CommandArgs.hpp"
#include "console/CommandError.hpp"
#include "console/CommandRegistration.hpp"
#include "console/ConsoleSession.hpp"
#include "console/ConsoleText.hpp"
#include "console/SpaceMoverWords.hpp"
#include "platform/control/DisplayRange.hpp"
#include "platform/control/SimDesktop.hpp"

#include <algorithm>
#include <optional>

namespace tilmora {

namespace {

const char* const kUsage = "usage: screen add <number|none> frame X Y W H visible X Y W H ...";
const char* const kRemoveUsage = "usage: screen remove <number>";
const char* const kMoverUsage = "usage: screen mover available|missing|refusing";
const char* const kVerbsUsage =
    "usage: screen add <number|none> frame X Y W H visible X Y W H ... | screen remove "
    "<number> | screen mover available|missing|refusing";

/// A `screen` line read whole: the display to remove (there, not the last one, removable), the
/// one to add (a free number, a frame in range) or how the window server's Space moves answer,
/// before anything changes.
struct ScreenLine {
    bool remove = false;
    std::optional<platform::SpaceMoverState> mover;
    platform::DisplaySpec spec;
};

ScreenLine parseScreen(const CommandArgs& args) {
    const std::vector<std::string> t = args.texts();
    auto& desktop = platform::SimDesktop::shared();
    ScreenLine line;
    platform::DisplaySpec& spec = line.spec;
    if (t[1] == "remove") {
        if (t.size() != 3) throw CommandError(kRemoveUsage);
        line.remove = true;
        spec.displayID = CommandArgs::parseDisplayNumber(t[2]);
        auto ids = desktop.displayIDs();
        if (std::find(ids.begin(), ids.end(), spec.displayID) == ids.end())
            throw CommandError("no display " + t[2]);
        // The console keeps one display, as a desktop a person uses always has one.
        if (ids.size() == 1) throw CommandError("at least one display must stay");
        // Refused, with the display that would leave the range, when the next main display lies
        // too far from another (`SimDesktop::removeDisplay`).
        desktop.checkRemoveDisplay(spec.displayID);
        return line;
    }
    if (t[1] == "mover") {
        if (t.size() != 3) throw CommandError(kMoverUsage);
        line.mover = SpaceMoverWords::parse(t[2]);
        return line;
    }
    if (t[1] != "add") throw CommandError(kVerbsUsage);
    if (t.size() < 3) throw CommandError(kUsage);
    if (t[2] == "none") {
        // The number after the highest; past the last number, the lowest free one.
        auto ids = desktop.displayIDs();
        std::sort(ids.begin(), ids.end());
        std::uint32_t next = 1;
        if (!ids.empty() && ids.back() < platform::DisplayRange::maximumDisplayNumber) {
            next = ids.back() + 1;
        } else {
            for (auto id : ids)
                if (id == next) ++next;
        }
        spec.displayID = next;
        spec.hasScreenNumber = false;
    } else {
        spec.displayID = CommandArgs::parseDisplayNumber(t[2]);
        auto ids = desktop.displayIDs();
        if (std::find(ids.begin(), ids.end(), spec.displayID) != ids.end())
            throw CommandError("display " + t[2] + " exists already");
    }
    spec.name = "Display " + std::to_string(spec.displayID);
    bool haveFrame = false;
    for (std::size_t i = 3; i < t.size();) {
        if (t[i] == "frame") {
            spec.frame = CommandArgs::parseRect(t, i + 1);
            haveFrame = true;
            i += 5;
        } else if (t[i] == "visible") {
            spec.visibleFrame = CommandArgs::parseRect(t, i + 1);
            i += 5;
        } else if (t[i] == "scale" && i + 1 < t.size()) {
            spec.backingScaleFactor = CommandArgs::parseNumber(t[i + 1]);
            if (spec.backingScaleFactor <= 0) throw CommandError("a scale must be positive");
            i += 2;
        } else if (t[i] == "name" && i + 1 < t.size()) {
            spec.name = t[i + 1];
            i += 2;
        } else {
            throw CommandError("unexpected: " + t[i]);
        }
    }
    if (!haveFrame) throw CommandError("a screen needs a frame");
    if (spec.frame.size.width <= 0 || spec.frame.size.height <= 0)
        throw CommandError("a screen needs a size");
    // The desktop holds displays within its range only (docs/console.md gives it).
    if (auto problem = platform::DisplayRange::problem(spec)) throw CommandError(*problem);
    if (spec.visibleFrame && !spec.frame.contains(*spec.visibleFrame))
        throw CommandError("visible " + ConsoleText::frame(*spec.visibleFrame) + ": not inside the frame " +
                           ConsoleText::frame(spec.frame));
    return line;
}

void screenCommand(ConsoleSession& session, const CommandArgs& args) {
    const ScreenLine line = parseScreen(args);
    session.leaveStartDesktop();
    auto& desktop = platform::SimDesktop::shared();
    if (line.mover)
        desktop.setSpaceMover(*line.mover);
    else if (line.remove)
        desktop.removeDisplay(line.spec.displayID);
    else
        desktop.addDisplay(line.spec);
}

const CommandRegistration registration({
    {.name = "screen",
     // One word is enough to choose between add and remove; each checks the rest itself.
     .arguments = ArgumentCheck::atLeast(1, kVerbsUsage),
     .handler = screenCommand,
     .check = CommandCheck::parsing(parseScreen),
     .help = {"screen add <number|none> frame X Y W H visible X Y W H [scale S] [name \"N\"]",
              "screen remove <number>",
              "screen mover available|missing|refusing   the window server's Space moves"},
     .words = {"add", "remove", "mover"},
     .helpOrder = 200},
});

} // namespace

} // namespace tilmora
