#pragma once

#include "platform/ui/ModalAttendance.hpp"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace tilmora {

class CommandArgs;

/// The console's commands run while something modal of the program is open (a menu a click
/// opened, an alert): the toolkit holds it open and hands it over (`ModalAttendance`); the console
/// then reads and runs the next lines in that nested loop until it closes. Commands that only read
/// (`show`, `expect`, `wait`, `help`, `ui show`, `ui windows`, `menu` but `menu pick`) and those a kind of
/// modal takes as its input (a menu: `mouse`, `key`, `type`, `drag`; an alert also a `ui` verb aimed at
/// its own window) run with it open; any other command that
/// passes its checks (`CommandTable::check`: its words, the names it works on and what they name)
/// closes it first (as a click elsewhere would) and runs after it closed, as the next line read. A
/// line that is refused (it does not parse, names nothing, does not fit) is only an error: the
/// modal stays open as it was. The end of the input, or a signal that ends the session, closes it too.
///
/// `DesktopConsole` owns one, reads its lines through `next` (so that the line a nested loop left
/// runs next) and installs it as the toolkit's attendant. Each kind is registered with `addKind`:
/// what to print as it opens and which commands go to it. A kind never registered is attended
/// with the read-only commands only. Nested modals (a pop-up in an alert) nest their loops. Main
/// thread; logs nothing.
class NestedCommands {
public:
    using LineSource = std::function<std::optional<std::string>()>;

    struct Kind {
        /// Called as one opens, before any line is read (prints it).
        std::function<void(const platform::ui::OpenModal&)> opened;
        /// The commands (first words) that go to it while it is open; "ui" stands for every `ui`
        /// command.
        std::set<std::string> inputs;
        /// Whether a line that is not among `inputs` goes to it too (a `ui` verb aimed at its own
        /// window); none: no other line.
        std::function<bool(const platform::ui::OpenModal&, const CommandArgs&)> takes = nullptr;
        /// Called when a command closed it, after it closed (prints the closing); none: nothing.
        std::function<void()> closedForCommand = nullptr;
    };

    /// `execute` runs one line as the console runs a line it read (counted, echoed, reported);
    /// `endsSession` tells whether reading must stop (a quit, a signal that ends the session);
    /// `passes` whether a line passes the checks its command makes before it acts; `closing` is
    /// called with a line that closes the modal, before it closes (the console echoes it there,
    /// so that what the closing prints follows the line that caused it); none: nothing.
    NestedCommands(std::function<void(const std::string&)> execute, std::function<bool()> endsSession,
                   std::function<bool(const std::string&)> passes,
                   std::function<void(const std::string&)> closing = nullptr);

    /// Registers (or replaces) what the console does with modals of `kind`.
    void addKind(platform::ui::ModalKind kind, Kind how);
    /// Where lines come from (the running `DesktopConsole::run`'s source, with the prompt printed
    /// before each read); none outside `run`: a modal then is not attended (the toolkit answers it).
    void setSource(const LineSource* source, std::function<void()> prompt);

    /// The next line to run: the one a nested loop left (a command that closed the modal), else the
    /// source's next; none at the end of the input.
    std::optional<std::string> next();

    /// Whether `args` may run while `modal` is open without closing it.
    bool leavesOpen(const platform::ui::OpenModal& modal, const CommandArgs& args) const;

    /// The attendant: prints `modal`, then runs lines while it is open (see the class comment);
    /// false when it reads nothing (outside `DesktopConsole::run`), having printed it.
    bool attend(const platform::ui::OpenModal& modal);

    /// Whether lines can be read now (inside `DesktopConsole::run`): a modal opened outside it is
    /// not attended.
    bool reading() const { return source_ != nullptr; }
    /// How many nested loops run now (0: none).
    int depth() const { return depth_; }

private:
    std::function<void(const std::string&)> execute_;
    std::function<bool()> endsSession_;
    std::function<bool(const std::string&)> passes_;
    std::function<void(const std::string&)> closing_;
    std::map<platform::ui::ModalKind, Kind> kinds_;
    const LineSource* source_ = nullptr;
    std::function<void()> prompt_;
    std::optional<std::string> pending_;
    int depth_ = 0;
};

} // namespace tilmora
