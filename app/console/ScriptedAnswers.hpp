#pragma once

#include "platform/control/QueuedAnswer.hpp"
#include "platform/foundation/SharedInstance.hpp"
#include "platform/ui/ModalAttendance.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::ui {
class Alert;
class Window;
struct AlertResponse;
} // namespace platform::ui

namespace tilmora {

/// Gives the answers a script queued with `alert answer` (held in the toolkit's script:
/// `UISimulator::queueAnswer`, which `SharedInstances::resetAll` drops) in order to whatever the
/// program runs modally next: an alert, or another modal window (the replacement-display prompt,
/// any panel run modally), printing each prompt and how it was answered. Also the journal of those
/// modal windows for `show alerts`. One shared instance (`SharedInstances::resetAll` drops it, and
/// the toolkit's responders with it). Main thread.
class ScriptedAnswers {
public:
    static constexpr platform::SharedScope sharedScope = platform::SharedScope::desktop;
    /// A modal window that is not an alert, as shown, and how it was answered.
    struct ModalWindowRecord {
        std::string title;
        std::vector<std::string> buttons;
        std::vector<std::string> items;
        /// The button pressed; none when the window was cancelled or nothing matched.
        std::optional<std::string> answer;
        /// Why the queued answer could not be given ("no button \"X\""), empty otherwise.
        std::string problem;
    };

    static ScriptedAnswers& shared() { return platform::SharedInstance<ScriptedAnswers>::get(); }
    ScriptedAnswers() = default;
    ~ScriptedAnswers();
    ScriptedAnswers(const ScriptedAnswers&) = delete;
    ScriptedAnswers& operator=(const ScriptedAnswers&) = delete;

    /// Installs the toolkit's alert and modal-window responders that take the queued answers. Each
    /// prompt is printed as it comes (`PromptText`), then the answer it took ("took "Rename":
    /// no answer queued", "took "OK": alert answer "OK" (line 3)", "cancelled: no answer
    /// queued"). Who answers is the toolkit's one decision (`ModalAttendance::answer`): a queued
    /// answer first, else the person at the console (in a session, in the nested command loop,
    /// until the prompt is answered, an answer is queued, the program ends, or a command that is
    /// not the prompt's closes it: it then takes its cancel button, as Escape does, else no
    /// button), else the script's rule: an alert presses its first button and a modal window is
    /// cancelled.
    void install();
    /// Where the prompts and their answers are printed (the transcript, each text ending in "\n");
    /// none prints nothing.
    void setTranscript(std::function<void(const std::string&)> print) { print_ = std::move(print); }
    /// Removes the responders.
    void uninstall();
    /// Why the answers taken since the last call did not fit the prompt that took them, one
    /// message each ("the answer on line 3, alert answer 5, does not fit the alert "Delete?": ...").
    /// A prompt whose answer does not fit is cancelled: an alert takes its cancel button (as
    /// Escape does), else no button; another modal window is cancelled.
    std::vector<std::string> takeProblems() { return std::exchange(problems_, {}); }
    /// While a prompt waits for the person: throws `CommandError` ("alert answer "Cancle" does not
    /// fit the alert "Rename Snapshot": no button ...") when `answer` does not fit it, so that a
    /// mistaken answer is refused and the prompt goes on waiting. Nothing otherwise.
    void checkAnswer(const platform::ui::QueuedAnswer& answer) const;
    /// The prompt that waits for its answer now, by its name ("the alert "Rename Snapshot"", "the
    /// window "…""); none when none waits.
    std::optional<std::string> waitingPrompt() const {
        return waiting_ ? std::optional<std::string>(waiting_->name) : std::nullopt;
    }

    const std::vector<ModalWindowRecord>& modalWindows() const { return modalWindows_; }
    /// How many modal windows `show alerts` has already printed.
    std::size_t modalWindowsShown = 0;

    /// At most this many modal windows are kept in the journal (the oldest go first).
    static constexpr std::size_t maxRecords = 256;

private:
    /// What a prompt offers an answer: its buttons' titles, its pop-up's items, whether it has a
    /// text field; `name` names it ("the alert "Delete?"", "the window "..."").
    struct Prompt {
        bool alert = true;
        std::string name;
        std::vector<std::string> buttons;
        std::vector<std::string> items;
        bool field = false;
    };
    static Prompt promptOf(const platform::ui::Alert& alert);
    static Prompt promptOf(platform::ui::Window& window);
    /// Why `answer` does not fit `prompt` ("no button "X" (buttons: ...)"); empty when it fits.
    static std::string whyNotFitting(const platform::ui::QueuedAnswer& answer, const Prompt& prompt);
    /// Hands `modal` to whoever answers it (`ModalAttendance::answer`: a queued answer, the
    /// person, the rule), checking answers the person gives meanwhile against `prompt`.
    platform::ui::Answerer attend(const platform::ui::OpenModal& modal, const Prompt& prompt);
    /// Cancels the alert as Escape does (its cancel button, else none), printing why.
    platform::ui::AlertResponse cancelled(const platform::ui::Alert& alert, const std::string& why);
    void answerWindow(platform::ui::Window& window);
    /// The person answers the modal window: false when nothing was read (the script's rule then
    /// holds); true when it ended or was cancelled (journalled), or an answer was queued meanwhile.
    bool personAnswersWindow(platform::ui::Window& window, ModalWindowRecord& record);
    void print(const std::string& text) const {
        if (print_) print_(text);
    }
    platform::ui::AlertResponse answerAlert(const platform::ui::Alert& alert);
    /// Notes that `answer` did not fit `prompt` (a quoted title after "the alert" or "the window").
    void misfit(const platform::ui::QueuedAnswer& answer, const std::string& prompt, const std::string& why);

    std::vector<ModalWindowRecord> modalWindows_;
    std::vector<std::string> problems_;
    /// The window last answered: a later turn of its session means the answer did not end it.
    std::weak_ptr<const void> current_;
    bool installed_ = false;
    /// The prompt waiting for the person now (nested prompts: the innermost).
    std::optional<Prompt> waiting_;
    std::function<void(const std::string&)> print_;
};

} // namespace tilmora
