#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace tilmora {

class CommandArgs;
class ConsoleSession;

/// How many words may follow a command's name. Outside the range the command does not run and
/// the console reports `usage`.
struct ArgumentCheck {
    std::size_t min = 0;
    std::size_t max = std::numeric_limits<std::size_t>::max();
    std::string usage;

    static ArgumentCheck any() { return {}; }
    static ArgumentCheck exactly(std::size_t n, std::string usage) { return {n, n, std::move(usage)}; }
    static ArgumentCheck atLeast(std::size_t n, std::string usage) {
        return {n, std::numeric_limits<std::size_t>::max(), std::move(usage)};
    }
    static ArgumentCheck between(std::size_t min, std::size_t max, std::string usage) {
        return {min, max, std::move(usage)};
    }

    /// Throws `CommandError` with `usage` when the number of arguments is outside the range.
    void verify(const CommandArgs& args) const;
};

/// The checks a command makes before it acts: its words, the names it works on and what they name
/// (an application, a window or an element, a display, a selector, the numbers), each as the
/// handler reads them, so that a line the check passes does not fail on them when it runs. It
/// throws `CommandError` as the handler would and changes nothing. Every command has one (there is
/// no default): an open menu or a waiting alert is closed for a line only when its check passes
/// (`NestedCommands`), so a line that is refused leaves them as they were. Whether a target shows
/// or is covered is decided when the command runs.
class CommandCheck {
public:
    using Function = std::function<void(ConsoleSession&, const CommandArgs&)>;

    /// Wraps a check function (most often the parse its handler runs first).
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, CommandCheck> &&
             std::is_invocable_v<const F&, ConsoleSession&, const CommandArgs&>)
        CommandCheck(F check) // NOLINT(google-explicit-constructor): `.check = checkApp` in the tables
        : function_(std::move(check)) {}
    CommandCheck(std::nullptr_t) = delete;

    /// The check of a command whose handler parses its line first (`parseApp`): the same parse,
    /// its result dropped, so that the check and the handler refuse alike.
    template <class Parse>
    requires std::is_invocable_v<const Parse&, const CommandArgs&>
    static CommandCheck parsing(Parse parse) {
        return CommandCheck([parse = std::move(parse)](ConsoleSession&, const CommandArgs& args) {
            static_cast<void>(parse(args));
        });
    }

    /// No check beyond the number of arguments, for a command that has nothing else to check:
    /// one that takes no words (`quit`).
    static CommandCheck argumentCountOnly() {
        return CommandCheck([](ConsoleSession&, const CommandArgs&) {});
    }

    void operator()(ConsoleSession& session, const CommandArgs& args) const { function_(session, args); }
    /// False only for one made from an empty function, which `CommandTable::add` refuses.
    explicit operator bool() const { return static_cast<bool>(function_); }

private:
    Function function_;
};

/// One entry of the console's command table.
struct ConsoleCommand {
    using Handler = std::function<void(ConsoleSession&, const CommandArgs&)>;

    /// The first word of the command ("window"); one word, no blanks, unique in its table.
    std::string name;
    ArgumentCheck arguments;
    /// Runs the command; reports what cannot run by throwing `CommandError` (or a platform
    /// `Error`), and a failed expectation through `ConsoleSession::failExpectation`. It runs after
    /// `check` passed.
    Handler handler;
    /// The checks that need no action (see `CommandCheck`), run before the handler and before an
    /// open menu or a waiting alert is closed for the command. Required: an entry without one does
    /// not build.
    CommandCheck check;
    /// The command's lines in `help`, without indentation. Empty for an alias that `help` does
    /// not list (the alias's main command lists both forms).
    std::vector<std::string> help;
    /// The words the command takes as its first argument, where it has such a list (`show`'s
    /// "windows", "screens", ...): Tab completes them, and an unknown one is answered with the
    /// nearest.
    std::vector<std::string> words = {};
    /// Where the help lines stand in `help`: smaller first, then by name.
    int helpOrder = 500;
};

} // namespace tilmora
