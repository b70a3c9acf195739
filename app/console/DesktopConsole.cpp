#include "console/DesktopConsole.hpp"

#include "console/CommandArgs.hpp"
#include "console/CommandError.hpp"
#include "console/CommandInterrupted.hpp"
#include "console/CommandTable.hpp"
#include "console/ConsoleSession.hpp"
#include "console/ConsoleText.hpp"
#include "console/DesktopFile.hpp"
#include "console/MenuText.hpp"
#include "console/NestedCommands.hpp"
#include "console/ProgramHost.hpp"
#include "console/ProgramWindows.hpp"
#include "console/ScriptedAnswers.hpp"
#include "console/SessionSignals.hpp"
#include "console/ToastJournal.hpp"
#include "console/Tokenizer.hpp"
#include "platform/control/SimDesktop.hpp"
#include "platform/control/SimInput.hpp"
#include "platform/control/UISimulator.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/foundation/FileSystem.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/ui/ModalAttendance.hpp"

#include <exception>
#include <filesystem>
#include <istream>
#include <new>
#include <ostream>
#include <sstream>
#include <utility>

namespace tilmora {

using platform::CGPoint;
using platform::SimDesktop;
using platform::SimInput;
using platform::ui::ModalKind;
using platform::ui::OpenModal;

namespace {

/// Whether `args` is a `ui` verb aimed at the window `modal` shows in (its window word names it):
/// a person's input to that prompt, as a click on it is.
bool aimsAtItsWindow(const OpenModal& modal, const CommandArgs& args) {
    if (!modal.window || args.size() < 3 || args.text(0) != "ui" || args.quoted(1)) return false;
    if (args.text(1) == "windows" || args.text(1) == "action") return false;
    try {
        return &ProgramWindows::window(args.text(2)) == modal.window;
    } catch (const CommandError&) {
        return false;
    }
}

} // namespace

DesktopConsole::DesktopConsole(std::ostream& out)
    : DesktopConsole(out, Options()) {}

DesktopConsole::DesktopConsole(std::ostream& out, Options options)
    : options_(std::move(options))
    , session_(std::make_unique<ConsoleSession>(
          out, options_.clock, options_.commands ? *options_.commands : CommandTable::builtIn()))
    , nested_(std::make_unique<NestedCommands>(
          [this](const std::string& line) { execute(line); },
          [this] { return session_->quitRequested() || SessionSignals::endingSignal() != 0; },
          [this](const std::string& line) { return passesChecks(line); },
          [this](const std::string& line) { echoBeforeClosing(line); })) {
    session_->setErrorsSetStatus(options_.errorsSetStatus);
    session_->setInteractive(options_.interactive);
    installRouting();
    // A menu a click opened prints itself and takes the pointer and the keys until it closes.
    nested_->addKind(ModalKind::menu,
                     {.opened = [this](const OpenModal&) { session_->out() << MenuText::opened() << std::flush; },
                      .inputs = {"mouse", "key", "type", "drag"},
                      .closedForCommand = [this] { session_->out() << "menu closed: nothing picked\n"; }});
}

DesktopConsole::~DesktopConsole() {
    // A program still running ends with the console, before any shared instance goes.
    if (session_->programState() != ConsoleSession::ProgramState::notLaunched) ProgramHost::shared().end();
    ScriptedAnswers::shared().uninstall();
    auto& input = SimInput::shared();
    input.setKeysGoToProgram(nullptr);
    input.setPointerGoesToProgram(nullptr);
    input.setOtherApplicationReceiver(nullptr);
    platform::ui::UISimulator::setMenuObserver(nullptr);
    platform::ui::ModalAttendance::shared().setAttendant(nullptr);
}

void DesktopConsole::installRouting() {
    auto& input = SimInput::shared();
    // Keys go to the program while it is the frontmost application (and, as the input simulator
    // knows, while its open menu grabs the input).
    input.setKeysGoToProgram([] {
        auto& desktop = SimDesktop::shared();
        return desktop.frontmost() == desktop.programPid();
    });
    // The pointer reaches the program when the window under it is one of the program's own (an
    // open menu among them; while it is open it takes the pointer anywhere).
    input.setPointerGoesToProgram([](CGPoint p) {
        auto& desktop = SimDesktop::shared();
        auto hit = desktop.windowAt(p);
        return hit && hit->pid == desktop.programPid();
    });
    // Clicks and title-bar drags on other applications' windows are the simulator's own
    // behaviour (`SimInput`); the console adds nothing to them.
    // `expect toast` sees the toasts shown from here on.
    ToastJournal::shared().startRecording();
    // `alert answer` answers alerts and the other modal windows; each prints as it comes, and in
    // a session the person answers those no queued answer covers, in the nested command loop.
    auto& answers = ScriptedAnswers::shared();
    answers.install();
    answers.setTranscript([this](const std::string& text) { session_->out() << text << std::flush; });
    // A person's choice in an open menu prints as `menu pick` prints its own.
    platform::ui::UISimulator::setMenuObserver(
        [this](const platform::ui::MenuRecord& record) { session_->out() << MenuText::picked(record) << std::flush; });
    // A menu the program opens stays open for the lines that follow, in a script too; an alert or
    // another modal window waits for the person in a session (a script answers it by its rule),
    // unless a line is run by itself (the session's first `program launch`).
    platform::ui::ModalAttendance::shared().setAttendant([this](const OpenModal& modal) {
        if (modal.kind != ModalKind::menu && (!options_.interactive || !nested_->reading())) return false;
        return nested_->attend(modal);
    });
    // An alert takes the pointer and the keys, the `ui` verbs aimed at its window and answers queued
    // now; other commands close it.
    const NestedCommands::Kind prompt{
        .opened =
            [this](const OpenModal& modal) {
                session_->out() << modal.name
                                << " waits for its answer: a click on a button, key return, key escape, type, "
                                   "alert answer\n"
                                << std::flush;
            },
        .inputs = {"mouse", "key", "type", "drag", "alert"},
        .takes = aimsAtItsWindow};
    nested_->addKind(ModalKind::alert, prompt);
    nested_->addKind(ModalKind::window, prompt);
}

int DesktopConsole::exitStatus() const {
    return session_->status();
}

bool DesktopConsole::quitRequested() const {
    return session_->quitRequested();
}

bool DesktopConsole::execute(const std::string& rawLine) {
    return executeLine(rawLine, true);
}

bool DesktopConsole::prepare(const std::string& line) {
    return executeLine(line, false);
}

bool DesktopConsole::executeLine(const std::string& rawLine, bool counted) {
    if (counted) session_->beginLine();
    const auto line = Tokenizer::commandText(rawLine);
    if (!line) return true;
    // A line that closed a modal was echoed before the closing printed.
    if (options_.echoCommands && !std::exchange(echoed_, false))
        session_->out() << "> " << ConsoleText::controlsEscaped(*line) << "\n";
    const int failuresBefore = session_->failures();
    runCommand(*line);
    session_->out().flush();
    return session_->failures() == failuresBefore;
}

void DesktopConsole::echoBeforeClosing(const std::string& rawLine) {
    // The line runs next (`NestedCommands::next`), after the modal closed; its echo comes now, so
    // that the closing ("menu closed: nothing picked", "took "Cancel": closed unanswered") prints
    // under the line that closed it.
    const auto line = Tokenizer::commandText(rawLine);
    if (!options_.echoCommands || !line) return;
    session_->out() << "> " << ConsoleText::controlsEscaped(*line) << "\n";
    echoed_ = true;
}

bool DesktopConsole::passesChecks(const std::string& rawLine) {
    try {
        const auto line = Tokenizer::commandText(rawLine);
        if (line) session_->commands().check(*session_, CommandArgs(Tokenizer::split(*line)));
        return true;
    } catch (...) {
        // Whatever refuses the line is reported when it runs, which it does without acting.
        return false;
    }
}

void DesktopConsole::runCommand(const std::string& line) {
    // The one place where a command's failure becomes "error: line N: ...".
    try {
        const CommandArgs args(Tokenizer::split(line));
        if (!started_) {
            started_ = true;
            if (options_.startApplication) options_.startApplication(*this);
        }
        session_->commands().run(*session_, args);
        session_->settle();
    } catch (const CommandInterrupted&) {
        // A signal stopped the command: an interrupt returns to the prompt; a signal that ends the
        // session ends it after this line.
        if (SessionSignals::takeInterrupt()) session_->out() << "\ninterrupted\n";
    } catch (const CommandError& e) {
        session_->reportError(e.what(), e.listed);
    } catch (const platform::Error& e) {
        session_->reportError(e.what());
    } catch (const std::bad_alloc&) {
        session_->reportError("out of memory");
    } catch (const std::exception& e) {
        // Whatever else a command's work throws (a file system error, a standard library check)
        // is that command's failure, not the console's end.
        session_->reportError(e.what());
    } catch (...) {
        session_->reportError("unexpected failure");
    }
    reportAnswerProblems();
    noteProgramEnd();
}

void DesktopConsole::reportAnswerProblems() {
    for (const auto& problem : ScriptedAnswers::shared().takeProblems())
        session_->reportError(problem);
}

void DesktopConsole::noteProgramEnd() {
    // The program quit by itself (its Quit item or chord): its objects go now.
    auto& host = ProgramHost::shared();
    if (session_->programState() != ConsoleSession::ProgramState::running || !host.terminated()) return;
    // Inside a nested loop the program's calls that opened the modal are still on the stack: its
    // objects go once the command that opened it returns.
    if (nested_->depth() > 0) return;
    host.end();
    session_->setProgramState(ConsoleSession::ProgramState::quit);
}

int DesktopConsole::run(const LineSource& next) {
    bool first = true;
    // A UTF-8 byte-order mark before the first line is not part of the command.
    const LineSource source = [&next, &first]() -> std::optional<std::string> {
        auto line = next();
        if (line && first && line->starts_with("\xEF\xBB\xBF")) line->erase(0, 3);
        first = false;
        return line;
    };
    nested_->setSource(&source, [this] {
        if (options_.prompt) session_->out() << "tilmora> " << std::flush;
    });
    struct Unset {
        NestedCommands& nested;
        ~Unset() { nested.setSource(nullptr, nullptr); }
    } unset{*nested_};
    while (!session_->quitRequested() && SessionSignals::endingSignal() == 0) {
        auto line = nested_->next();
        if (!line) break;
        execute(*line);
    }
    platform::UserDefaults::synchronizeAll();
    return session_->status();
}

int DesktopConsole::run(std::istream& in) {
    return run([&in]() -> std::optional<std::string> {
        std::string line;
        if (!std::getline(in, line)) return std::nullopt;
        return line;
    });
}

int DesktopConsole::runString(const std::string& script) {
    std::istringstream in(script);
    return run(in);
}

int DesktopConsole::runFile(const std::string& path, std::ostream& errors) {
    std::string script;
    try {
        script = platform::FileSystem::readRegularFile(path, maxFileBytes);
    } catch (const platform::Error& e) {
        errors << "tilmora: cannot read script: " << ConsoleText::controlsEscaped(path) << ": "
               << ConsoleText::controlsEscaped(ConsoleText::fileProblem(e.what())) << "\n";
        session_->markError();
        refused_ = true;
        return session_->status();
    }
    return runString(script);
}

int DesktopConsole::finishScript() {
    if (refused_) return exitError;
    for (const auto& answer : platform::ui::UISimulator::queuedAnswers())
        session_->reportError("the answer " + answer.command +
                                  " was never used: no alert or modal window took it",
                              answer.line);
    platform::ui::UISimulator::clearQueuedAnswers();
    const int expectations = session_->expectations();
    const int failed = session_->failedExpectations();
    const int errors = session_->errors();
    auto& out = session_->out();
    // The same words whatever the counts (but "1 error"), so that a script's last line is easy
    // to match.
    if (failed == 0 && errors == 0)
        out << "passed: " << expectations << " expects\n";
    else
        out << "failed: " << failed << " of " << expectations << " expects, " << errors
            << (errors == 1 ? " error\n" : " errors\n");
    out.flush();
    return failed > 0 ? exitExpectFailed : errors > 0 ? exitError : exitOk;
}

void DesktopConsole::useDesktop(const std::string& nameOrFile) {
    if (!DesktopFile::useNamed(nameOrFile)) {
        std::error_code ec;
        if (!std::filesystem::exists(nameOrFile, ec))
            throw CommandError("unknown desktop: " + nameOrFile + " (" + DesktopFile::names() + ", or a desktop file)");
        DesktopFile::loadFile(nameOrFile);
    }
    session_->settle();
    session_->setStartDesktop(nameOrFile);
}

void DesktopConsole::useDefaultDesktop() {
    session_->useDefaultDesktop();
    session_->setStartDesktop("default");
}

} // namespace tilmora
