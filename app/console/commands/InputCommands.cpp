// key <chord> | type "<text>"
// mouse move X Y | mouse down|up [right] | mouse click [X Y] [right] | mouse scroll DY
// drag X1 Y1 to X2 Y2 [steps N] [with MODS]

#include "console/ChordText.hpp"
#include "console/CommandArgs.hpp"
#include "console/CommandError.hpp"
#include "console/CommandInterrupted.hpp"
#include "console/CommandRegistration.hpp"
#include "console/ConsoleSession.hpp"
#include "console/KeyTyping.hpp"
#include "console/MenuText.hpp"
#include "console/NameSuggestions.hpp"
#include "console/StatusMenuReading.hpp"
#include "platform/control/SimInput.hpp"
#include "platform/foundation/Text.hpp"
#include "platform/foundation/Utf8Text.hpp"
#include "platform/input/KeyChord.hpp"
#include "platform/input/NSEvent.hpp"
#include "platform/ui/ModalAttendance.hpp"
#include "snapping/DragSession.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tilmora {

namespace {

/// How long a `drag` takes on the clock (seconds), and its default number of pointer steps.
constexpr double kDragSeconds = 0.3;
constexpr int kDragSteps = 30;

const char* const kMouseUsage = "usage: mouse move X Y | mouse down [right] [with MODS] | mouse up [right] | "
                                "mouse click [X Y] [right] [with MODS] | mouse scroll DY";
const char* const kDragUsage =
    "usage: drag X1 Y1 to X2 Y2 [steps N] [with MODS] (MODS: ctrl, opt, shift, cmd joined by \"+\")";

/// Presses the chord; says so when the keys reach no one (no application is in front, after a
/// click on the bare desktop, and the chord is no hot key).
void keyCommand(ConsoleSession& session, const CommandArgs& args) {
    const auto chord = ChordText::parse(args.text(1));
    auto& input = platform::SimInput::shared();
    const bool nowhere = input.routeOf(chord) == platform::SimInput::KeyRoute::nowhere;
    input.press(chord);
    if (nowhere) session.out() << "no application is in front: the keys went nowhere\n";
}

void checkKey(ConsoleSession&, const CommandArgs& args) {
    ChordText::parse(args.text(1));
}

void checkType(ConsoleSession&, const CommandArgs& args) {
    if (!platform::Text::isValidUtf8(args.text(1))) throw CommandError("the text to type is not UTF-8");
}

/// Types the text as a person does on the U.S. keyboard (`KeyTyping`).
void typeCommand(ConsoleSession&, const CommandArgs& args) {
    KeyTyping::type(args.text(1));
}

/// A pointer command with a button held (after it) lets one sample of the drag monitor pass on the
/// clock, as a person's hand takes at least that long between two moves: a drag made of `mouse
/// down`, `mouse move` ... `mouse up` is seen by the program as `drag` with the same points is.
void letTheDragMonitorSample(ConsoleSession& session) {
    if (platform::NSEvent::pressedMouseButtons() != 0) session.advance(DragSession::sampleInterval);
}

/// Presses or releases a button (0 left, 1 right). A menu the click opens prints itself and stays
/// open for the next lines (`NestedCommands`); without the console's attendant (a command run by
/// itself) the status menu a click opens prints as `menu` prints it and closes at the end of the
/// command.
void pressButton(ConsoleSession& session, long button, bool down) {
    auto& input = platform::SimInput::shared();
    if (platform::ui::ModalAttendance::shared().hasAttendant()) {
        down ? input.mouseDown(button) : input.mouseUp(button);
        session.settle();
        return;
    }
    std::string shown;
    const StatusMenuReading reading([&shown](platform::ui::Menu& menu) {
        shown = MenuText::describe(menu);
        return std::vector<std::string>{};
    });
    down ? input.mouseDown(button) : input.mouseUp(button);
    session.settle();
    if (reading.opened()) session.out() << shown;
}

/// What follows `mouse down`, `up` or `click` from `at` on: the button ("right") and the
/// modifiers held through the press ("with MODS", not for `up`; ctrl makes a left press the
/// desktop's secondary click).
struct Press {
    long button = 0;
    platform::ModifierFlags held;
};
Press parsePress(const CommandArgs& args, std::size_t at, bool takesModifiers) {
    Press press;
    if (at < args.size() && args.text(at) == "right") {
        press.button = 1;
        ++at;
    }
    if (takesModifiers && at + 2 == args.size() && args.text(at) == "with") {
        press.held = CommandArgs::parseModifiers(args.text(at + 1), "a click");
        at += 2;
    }
    if (at != args.size()) {
        // A mistyped word is answered with the nearest the command takes there ("rigth").
        const std::vector<std::string> words =
            takesModifiers ? std::vector<std::string>{"right", "with"} : std::vector<std::string>{"right"};
        if (!args.quoted(at))
            if (auto mistyped = NameSuggestions::mistyped("mouse word", args.text(at), words, kMouseUsage))
                throw *mistyped;
        throw CommandError(kMouseUsage);
    }
    return press;
}

/// A `mouse` line's words, all read before the pointer moves: a line that is refused moves nothing.
struct MouseLine {
    std::string verb;
    /// Where `move` and `click X Y` go first.
    std::optional<platform::CGPoint> at;
    Press press;
    /// `scroll`'s points.
    double delta = 0;
};

MouseLine parseMouse(const CommandArgs& args) {
    MouseLine line;
    line.verb = args.text(1);
    if (args.size() == 4 && line.verb == "move") {
        line.at = platform::CGPoint{args.number(2), args.number(3)};
    } else if (line.verb == "down" || line.verb == "up" || line.verb == "click") {
        std::size_t at = 2;
        if (line.verb == "click" && args.size() >= 4 && args.text(2) != "right" && args.text(2) != "with") {
            line.at = platform::CGPoint{args.number(2), args.number(3)};
            at = 4;
        }
        line.press = parsePress(args, at, line.verb != "up");
    } else if (args.size() == 3 && line.verb == "scroll") {
        line.delta = args.number(2);
    } else {
        throw CommandError(kMouseUsage);
    }
    return line;
}

void checkMouse(ConsoleSession&, const CommandArgs& args) {
    parseMouse(args);
}

/// Moves (`move`), presses (`down`), releases (`up`) or both (`click`, after moving to X Y when
/// given), holding the modifiers around them, or scrolls DY points towards the end of what lies
/// under the pointer (negative: back). A move or a press takes one sample of the drag monitor.
void mouseCommand(ConsoleSession& session, const CommandArgs& args) {
    const MouseLine line = parseMouse(args);
    auto& input = platform::SimInput::shared();
    if (line.verb == "scroll") return input.scrollWheel(line.delta);
    if (line.at) input.moveMouse(*line.at);
    if (line.verb == "move") return letTheDragMonitorSample(session);
    const Press& press = line.press;
    if (!press.held.isEmpty()) input.setModifierFlags(press.held);
    if (line.verb != "up") {
        pressButton(session, press.button, true);
        letTheDragMonitorSample(session);
    }
    if (line.verb != "down") pressButton(session, press.button, false);
    if (!press.held.isEmpty()) input.setModifierFlags({});
}

/// Presses at the first point, moves in `steps` even steps to the second over 0.3 s of the clock
/// (holding the modifiers), releases there, and lets the 0.3 s pass. Interrupted, it releases the
/// button where the pointer stands.
struct DragLine {
    platform::CGPoint from;
    platform::CGPoint to;
    int steps = kDragSteps;
    platform::ModifierFlags held;
};

DragLine parseDrag(const CommandArgs& args) {
    if (args.text(3) != "to") throw CommandError(kDragUsage);
    DragLine line;
    line.from = {args.number(1), args.number(2)};
    line.to = {args.number(4), args.number(5)};
    for (std::size_t i = 6; i < args.size();) {
        if (args.text(i) == "steps" && i + 1 < args.size()) {
            const long n = args.integer(i + 1);
            if (n < 1 || n > 10000) throw CommandError("steps must be 1 to 10000");
            line.steps = static_cast<int>(n);
            i += 2;
        } else if (args.text(i) == "with" && i + 1 < args.size()) {
            line.held = CommandArgs::parseModifiers(args.text(i + 1));
            i += 2;
        } else {
            throw CommandError("unexpected: " + args.text(i));
        }
    }
    return line;
}

void checkDrag(ConsoleSession&, const CommandArgs& args) {
    parseDrag(args);
}

void dragCommand(ConsoleSession& session, const CommandArgs& args) {
    const DragLine line = parseDrag(args);
    platform::SimInput::shared().drag(line.from, line.to, kDragSeconds, line.steps, line.held);
    try {
        session.advance(kDragSeconds);
    } catch (const CommandInterrupted&) {
        // A drag stopped half way lets go where the pointer stands.
        platform::SimInput::shared().stopDrags();
        session.settle();
        throw;
    }
}

const CommandRegistration registration({
    {.name = "key",
     .arguments = ArgumentCheck::exactly(1, "usage: key <chord>"),
     .handler = keyCommand,
     .check = checkKey,
     .help = {"key <chord>                       e.g. key ctrl+opt+left, key ⌃⌥←, help keys"},
     .helpOrder = 500},
    {.name = "type",
     .arguments = ArgumentCheck::exactly(1, "usage: type \"<text>\""),
     .handler = typeCommand,
     .check = checkType,
     .help = {"type \"<text>\"                     types the text as key presses (Shift for capitals)"},
     .helpOrder = 505},
    {.name = "mouse",
     .arguments = ArgumentCheck::between(1, 6, kMouseUsage),
     .handler = mouseCommand,
     .check = checkMouse,
     .help = {"mouse move X Y | mouse down [right] | mouse up [right] | mouse scroll DY   (DY points down)",
              "mouse click [X Y] [right] [with MODS]   press and release (at X Y); with ctrl: a right click"},
     .words = {"move", "down", "up", "click", "scroll"},
     .helpOrder = 510},
    {.name = "drag",
     .arguments = ArgumentCheck::atLeast(5, kDragUsage),
     .handler = dragCommand,
     .check = checkDrag,
     .help = {"drag X1 Y1 to X2 Y2 [steps N] [with MODS]   (MODS: ctrl, opt, shift, cmd joined by \"+\")"},
     .helpOrder = 520},
});

} // namespace

} // namespace tilmora
