// alert answer N|"Button title" [text "typed"] [pick "Item"] [choose "Button"]; expect alert "text"

#include "console/CommandArgs.hpp"
#include "console/CommandError.hpp"
#include "console/CommandRegistration.hpp"
#include "console/ConsoleSession.hpp"
#include "console/ConsoleText.hpp"
#include "console/ExpectationRegistration.hpp"
#include "console/FrameExpectation.hpp"
#include "console/ScriptedAnswers.hpp"
#include "platform/control/UISimulator.hpp"

#include <algorithm>

namespace tilmora {

namespace {

using platform::ui::UISimulator;

constexpr const char* usage =
    "usage: alert answer N|\"Button title\" [text \"typed\"] [pick \"Item\"] [choose \"Button\"]";

/// The command as the script wrote it, to name the answer in later messages.
std::string commandText(const CommandArgs& args) {
    std::string text;
    for (std::size_t i = 0; i < args.size(); ++i)
        text += (i == 0 ? "" : " ") + (args.quoted(i) ? ConsoleText::quote(args.text(i)) : args.text(i));
    return text;
}

/// The answer the command gives.
platform::ui::QueuedAnswer parseAnswer(const ConsoleSession& session, const CommandArgs& args) {
    if (args.text(1) != "answer" || args.argumentCount() % 2 != 0) throw CommandError(usage);
    platform::ui::QueuedAnswer answer;
    for (std::size_t i = 3; i + 1 <= args.argumentCount(); i += 2) {
        const std::string& option = args.text(i);
        std::optional<std::string>* slot = option == "text"     ? &answer.typed
                                           : option == "pick"   ? &answer.pick
                                           : option == "choose" ? &answer.choose
                                                                : nullptr;
        if (!slot || slot->has_value()) throw CommandError(usage);
        *slot = args.text(i + 1);
        if ((option == "pick" || option == "choose") && slot->value().empty())
            throw CommandError("alert answer: " + option + " names nothing (\"\")");
    }
    const std::string& which = args.text(2);
    const bool numeric = !which.empty() && which.find_first_of("0123456789") != std::string::npos &&
                         which.find_first_not_of("0123456789+-.eE") == std::string::npos;
    if (!args.quoted(2) && numeric) {
        const long number = args.integer(2);
        if (number < 1) throw CommandError("alert buttons count from 1");
        answer.buttonNumber = number;
    } else {
        if (which.empty())
            throw CommandError("alert answer names no button (\"\"): give its title or number");
        answer.buttonTitle = which;
    }
    answer.command = commandText(args);
    answer.line = session.lineNumber();
    return answer;
}

/// An answer that does not fit the prompt waiting for the person is refused; it waits on.
void checkAlertCommand(ConsoleSession& session, const CommandArgs& args) {
    ScriptedAnswers::shared().checkAnswer(parseAnswer(session, args));
}

/// Queues the answer for the next alert or modal window, whichever the program shows first.
void alertCommand(ConsoleSession& session, const CommandArgs& args) {
    UISimulator::queueAnswer(parseAnswer(session, args));
}

const char* const kExpectUsage = "usage: expect alert \"text\" [frame X Y W H [tolerance T]]";

/// Whether `text` stands in the alert: its message, its informative text or a button's title.
bool shows(const platform::ui::AlertRecord& alert, const std::string& text) {
    const auto in = [&text](const std::string& s) { return s.find(text) != std::string::npos; };
    return in(alert.messageText) || in(alert.informativeText) ||
           std::any_of(alert.buttonTitles.begin(), alert.buttonTitles.end(), in);
}

/// Whether `text` stands in a modal window the program ran: its title, a button or an item.
bool shows(const ScriptedAnswers::ModalWindowRecord& window, const std::string& text) {
    const auto in = [&text](const std::string& s) { return s.find(text) != std::string::npos; };
    return in(window.title) || std::any_of(window.buttons.begin(), window.buttons.end(), in) ||
           std::any_of(window.items.begin(), window.items.end(), in);
}

/// `expect alert "text"`: an alert or modal window has shown the text; with a frame, the newest
/// alert showing it stood there (global points, y up).
void expectAlert(ConsoleSession& session, const CommandArgs& args) {
    const std::size_t n = args.argumentCount();
    if (n != 2 && !(n > 2 && args.text(3) == "frame" && !args.quoted(3))) throw CommandError(kExpectUsage);
    const std::string& text = args.text(2);
    const auto& alerts = UISimulator::alertLog();
    if (n > 2) {
        const auto want = FrameExpectation::parse(args.texts(), 3, kExpectUsage);
        const std::string expected = "frame " + ConsoleText::frame(want.frame);
        const auto it =
            std::find_if(alerts.rbegin(), alerts.rend(), [&text](const auto& a) { return shows(a, text); });
        if (it == alerts.rend() || !it->frame)
            return session.failExpectation("alert " + ConsoleText::quote(text), expected,
                                           "no alert showing it");
        if (!want.holds(*it->frame))
            session.failExpectation("alert " + ConsoleText::quote(text), expected,
                                    "frame " + ConsoleText::frame(*it->frame));
        return;
    }
    const auto& windows = ScriptedAnswers::shared().modalWindows();
    if (std::any_of(alerts.begin(), alerts.end(), [&text](const auto& a) { return shows(a, text); }) ||
        std::any_of(windows.begin(), windows.end(), [&text](const auto& w) { return shows(w, text); }))
        return;
    session.failExpectation("alert " + ConsoleText::quote(text), "an alert or modal window showing it",
                            std::to_string(alerts.size()) + " alerts and " + std::to_string(windows.size()) +
                                " modal windows without it");
}

const CommandRegistration registration({
    {.name = "alert",
     .arguments = ArgumentCheck::between(2, 8, usage),
     .handler = alertCommand,
     .check = checkAlertCommand,
     .help = {"alert answer N|\"Button title\" [text \"typed\"] [pick \"Item\"] [choose \"Button\"]"},
     .words = {"answer"},
     .helpOrder = 66},
});

const ExpectationRegistration expectations({{"alert", expectAlert}});

} // namespace

} // namespace tilmora
