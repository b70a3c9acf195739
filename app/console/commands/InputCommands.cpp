// key <chord> | type "<text>"
// mouse move X Y | mouse down|up [right] | mouse click [X Y] [right] | mouse scroll DY
// drag X1 Y1 to X2 Y2 [steps N] [with MODS]

#include "console/ChordText.hpp"
#include "console/CommandArgs.hpp"
#include "console/CommandError.hpp"
#include "console/CommandInterrupted.hpp"
#include "console/CommandRegistration.hpp"
#include "console/ConsoleSession.hpp"
#include "console/MenuText.hpp"
#include "console/StatusMenuReading.hpp"
#include "platform/control/SimInput.hpp"
#include "platform/foundation/Text.hpp"
#include "platform/foundation/Utf8Text.hpp"
#include "platform/input/KeyChord.hpp"
#include "platform/input/NSEvent.hpp"
#include "platform/ui/ModalAttendance.hpp"
#include "snapping/DragSession.hpp"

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

void keyCommand(ConsoleSession&, const CommandArgs& args) {
    platform::SimInput::shared().press(ChordText::parse(args.text(1)));
}

/// Types the text as a person does on the U.S. keyboard: each character a key types (Shift for
/// capitals and the shifted signs, Return for a line break) is that key's press; a run of
/// characters no key types is committed as an input method would (`SimInput::insertText`).
void typeCommand(ConsoleSession&, const CommandArgs& args) {
    const std::string& text = args.text(1);
    if (!platform::Text::isValidUtf8(text)) throw CommandError("the text to type is not UTF-8");
    auto& input = platform::SimInput::shared();
    std::string untyped;
    for (const std::string& character : platform::Text::characters(text)) {
        const auto chord = platform::SimInput::chordTyping(character);
        if (!chord) {
            untyped += character;
            continue;
        }
        input.insertText(std::exchange(untyped, {}));
        input.press(*chord);
    }
    input.insertText(untyped);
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
    if (at != args.size()) throw CommandError(kMouseUsage);
    return press;
}

/// Presses (`down`), releases (`up`) or both (`click`, after moving to X Y when given), holding
/// the modifiers around them; a press takes one sample of the drag monitor, as `mouse down` does.
void buttonCommand(ConsoleSession& session, const CommandArgs& args) {
    const std::string& verb = args.text(1);
    std::size_t at = 2;
    if (verb == "click" && args.size() >= 4 && args.text(2) != "right" && args.text(2) != "with") {
        platform::SimInput::shared().moveMouse({args.number(2), args.number(3)});
        at = 4;
    }
    const Press press = parsePress(args, at, verb != "up");
    auto& input = platform::SimInput::shared();
    if (!press.held.isEmpty()) input.setModifierFlags(press.held);
    if (verb != "up") {
        pressButton(session, press.button, true);
        letTheDragMonitorSample(session);
    }
    if (verb != "down") pressButton(session, press.button, false);
    if (!press.held.isEmpty()) input.setModifierFlags({});
}

void mouseCommand(ConsoleSession& session, const CommandArgs& args) {
    auto& input = platform::SimInput::shared();
    if (args.size() == 4 && args.text(1) == "move") {
        input.moveMouse({args.number(2), args.number(3)});
        letTheDragMonitorSample(session);
    } else if (args.text(1) == "down" || args.text(1) == "up" || args.text(1) == "click") {
        buttonCommand(session, args);
    } else if (args.size() == 3 && args.text(1) == "scroll") {
        // DY points towards the end of what lies under the pointer (negative: back).
        input.scrollWheel(args.number(2));
    } else {
        throw CommandError(kMouseUsage);
    }
}

/// Presses at the first point, moves in `steps` even steps to the second over 0.3 s of the clock
/// (holding the modifiers), releases there, and lets the 0.3 s pass. Interrupted, it releases the
/// button where the pointer stands.
void dragCommand(ConsoleSession& session, const CommandArgs& args) {
    if (args.text(3) != "to") throw CommandError(kDragUsage);
    const platform::CGPoint from{args.number(1), args.number(2)};
    const platform::CGPoint to{args.number(4), args.number(5)};
    int steps = kDragSteps;
    platform::ModifierFlags held;
    for (std::size_t i = 6; i < args.size();) {
        if (args.text(i) == "steps" && i + 1 < args.size()) {
            const long n = args.integer(i + 1);
            if (n < 1 || n > 10000) throw CommandError("steps must be 1 to 10000");
            steps = static_cast<int>(n);
            i += 2;
        } else if (args.text(i) == "with" && i + 1 < args.size()) {
            held = CommandArgs::parseModifiers(args.text(i + 1));
            i += 2;
        } else {
            throw CommandError("unexpected: " + args.text(i));
        }
    }
    platform::SimInput::shared().drag(from, to, kDragSeconds, steps, held);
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
     .help = {"key <chord>                       e.g. key ctrl+opt+left, key ⌃⌥←, help keys"},
     .helpOrder = 500},
    {.name = "type",
     .arguments = ArgumentCheck::exactly(1, "usage: type \"<text>\""),
     .handler = typeCommand,
     .help = {"type \"<text>\"                     types the text as key presses (Shift for capitals)"},
     .helpOrder = 505},
    {.name = "mouse",
     .arguments = ArgumentCheck::between(1, 6, kMouseUsage),
     .handler = mouseCommand,
     .help = {"mouse move X Y | mouse down [right] | mouse up [right] | mouse scroll DY   (DY points down)",
              "mouse click [X Y] [right] [with MODS]   press and release (at X Y); with ctrl: a right click"},
     .words = {"move", "down", "up", "click", "scroll"},
     .helpOrder = 510},
    {.name = "drag",
     .arguments = ArgumentCheck::atLeast(5, kDragUsage),
     .handler = dragCommand,
     .help = {"drag X1 Y1 to X2 Y2 [steps N] [with MODS]   (MODS: ctrl, opt, shift, cmd joined by \"+\")"},
     .helpOrder = 520},
});

} // namespace

} // namespace tilmora
