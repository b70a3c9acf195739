#include "console/ScriptedAnswers.hpp"

#include "console/CommandError.hpp"
#include "console/ConsoleText.hpp"
#include "console/PromptText.hpp"
#include "platform/control/UISimulator.hpp"
#include "platform/ui/Alert.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/PopUpButton.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/Window.hpp"

#include <algorithm>
#include <functional>

namespace tilmora {

namespace {

using platform::ui::AlertResponse;
using platform::ui::Answerer;
using platform::ui::Button;
using platform::ui::ModalKind;
using platform::ui::PopUpButton;
using platform::ui::QueuedAnswer;
using platform::ui::UISimulator;
using platform::ui::View;
using platform::ui::Window;

/// Every view under `view`, depth first in subview order.
void eachView(View* view, const std::function<void(View&)>& visit) {
    if (!view) return;
    visit(*view);
    for (const auto& sub : std::vector(view->subviews()))
        eachView(sub.get(), visit);
}

/// The window's buttons (pop-up buttons left out), depth first.
std::vector<Button*> buttonsOf(Window& window) {
    std::vector<Button*> out;
    eachView(window.contentView().get(), [&](View& v) {
        auto* button = dynamic_cast<Button*>(&v);
        if (button && !dynamic_cast<PopUpButton*>(button)) out.push_back(button);
    });
    return out;
}

/// The first editable text field under `view`, if any.
platform::ui::TextField* editableField(View* view) {
    platform::ui::TextField* found = nullptr;
    eachView(view, [&](View& v) {
        auto* field = dynamic_cast<platform::ui::TextField*>(&v);
        if (!found && field && field->isEditable) found = field;
    });
    return found;
}

/// The titles quoted and joined: "\"OK\", \"Cancel\"".
std::string quotedList(const std::vector<std::string>& titles) {
    std::string out;
    for (const auto& title : titles)
        out += (out.empty() ? "" : ", ") + ConsoleText::quote(title);
    return out.empty() ? "none" : out;
}

/// Whether an answer waits for the next prompt.
bool answerQueued() {
    return !UISimulator::queuedAnswers().empty();
}

/// The first item whose title is `pick`, else the first that starts with it; -1 when none.
long itemIndex(const std::vector<std::string>& items, const std::string& pick) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == pick) return static_cast<long>(i);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].rfind(pick, 0) == 0) return static_cast<long>(i);
    return -1;
}

} // namespace

ScriptedAnswers::Prompt ScriptedAnswers::promptOf(const platform::ui::Alert& alert) {
    Prompt prompt{true, "the alert " + ConsoleText::quote(alert.messageText), {}, {},
                  editableField(alert.accessoryView.get()) != nullptr};
    for (const auto& button : alert.buttons())
        prompt.buttons.push_back(button->title);
    return prompt;
}

ScriptedAnswers::Prompt ScriptedAnswers::promptOf(Window& window) {
    Prompt prompt{false, "the window " + ConsoleText::quote(window.title), {}, {},
                  editableField(window.contentView().get()) != nullptr};
    for (auto* button : buttonsOf(window))
        prompt.buttons.push_back(button->title);
    if (auto* popUp = UISimulator::findPopUpButton(window)) prompt.items = popUp->itemTitles();
    return prompt;
}

std::string ScriptedAnswers::whyNotFitting(const QueuedAnswer& answer, const Prompt& prompt) {
    const auto& titles = prompt.buttons;
    const bool hasTitle = answer.buttonTitle &&
                          std::find(titles.begin(), titles.end(), *answer.buttonTitle) != titles.end();
    const long number = answer.buttonNumber.value_or(1);
    const bool numberFits = answer.buttonTitle || (number >= 1 && number <= static_cast<long>(titles.size()));
    if (prompt.alert) {
        if (answer.pick) return "an alert has no items to pick";
        if (answer.choose) return "an alert has no buttons to choose besides its answer";
        if (answer.typed && !prompt.field) return "the alert has no text field";
        if (answer.buttonTitle && !hasTitle)
            return "no button " + ConsoleText::quote(*answer.buttonTitle) + " (buttons: " + quotedList(titles) + ")";
        if (!numberFits)
            return "it has " + std::to_string(titles.size()) + (titles.size() == 1 ? " button: " : " buttons: ") +
                   quotedList(titles);
        return "";
    }
    if (answer.typed && !prompt.field) return "no text field";
    if (answer.pick && itemIndex(prompt.items, *answer.pick) < 0)
        return "no item \"" + *answer.pick + "\" (items: " + quotedList(prompt.items) + ")";
    if (answer.choose && std::find(titles.begin(), titles.end(), *answer.choose) == titles.end())
        return "no button \"" + *answer.choose + "\" (buttons: " + quotedList(titles) + ")";
    if (answer.buttonTitle && !hasTitle)
        return "no button \"" + *answer.buttonTitle + "\" (buttons: " + quotedList(titles) + ")";
    if (!numberFits) return "no button " + std::to_string(number) + " (buttons: " + quotedList(titles) + ")";
    return "";
}

void ScriptedAnswers::checkAnswer(const QueuedAnswer& answer) const {
    if (!waiting_) return;
    const std::string why = whyNotFitting(answer, *waiting_);
    if (!why.empty()) throw CommandError(answer.command + " does not fit " + waiting_->name + ": " + why);
}

Answerer ScriptedAnswers::attend(const platform::ui::OpenModal& modal, const Prompt& prompt) {
    struct Restore {
        std::optional<Prompt>& waiting;
        std::optional<Prompt> outer;
        ~Restore() { waiting = std::move(outer); }
    } restore{waiting_, std::exchange(waiting_, prompt)};
    return platform::ui::ModalAttendance::shared().answer(modal);
}

AlertResponse ScriptedAnswers::cancelled(const platform::ui::Alert& alert, const std::string& why) {
    if (const auto button = alert.cancelButton()) {
        print("took " + ConsoleText::quote(button->title) + ": " + why + "\n");
    } else {
        print(why == "closed unanswered" ? why + "\n" : "closed unanswered: " + why + "\n");
    }
    return AlertResponse::cancel();
}

ScriptedAnswers::~ScriptedAnswers() = default;

void ScriptedAnswers::install() {
    installed_ = true;
    UISimulator::setAlertResponder(
        [](const platform::ui::Alert& alert) { return ScriptedAnswers::shared().answerAlert(alert); });
    UISimulator::setModalResponder([](Window& window) { ScriptedAnswers::shared().answerWindow(window); });
}

void ScriptedAnswers::misfit(const QueuedAnswer& answer, const std::string& prompt, const std::string& why) {
    problems_.push_back("the answer on line " + std::to_string(answer.line) + ", " + answer.command +
                        ", does not fit " + prompt + ": " + why);
}

AlertResponse ScriptedAnswers::answerAlert(const platform::ui::Alert& alert) {
    const Prompt shape = promptOf(alert);
    const auto& titles = shape.buttons;
    const std::string first = titles.empty() ? std::string("OK") : titles.front();
    const std::string& prompt = shape.name;
    print(PromptText::alert(alert));
    // The alert stays up while the person works the session: a click on a button, Return,
    // Escape, or an answer queued now.
    const auto* panel = alert.panel();
    const auto shown = [panel] { return panel && panel->isVisible() && !panel->isClosed(); };
    bool closed = false;
    const auto open = [&] {
        return !closed && !UISimulator::alertResponse(alert).has_value() && !answerQueued() && shown();
    };
    if (attend({ModalKind::alert, prompt, open, [&closed] { closed = true; }, nullptr, panel}, shape) ==
        Answerer::person) {
        if (const auto code = UISimulator::alertResponse(alert)) {
            const long index = *code - platform::ui::ModalResponse::alertFirstButtonReturn;
            if (index >= 0 && index < static_cast<long>(titles.size())) {
                // A button that takes the alert's field says with which text.
                const auto& button = alert.buttons()[static_cast<std::size_t>(index)];
                const auto* field = editableField(alert.accessoryView.get());
                const bool withText = field && button != alert.cancelButton();
                print("took " + ConsoleText::quote(button->title) +
                      (withText ? " with text " + ConsoleText::quote(field->stringValue()) : "") + "\n");
            }
            return AlertResponse::answered();
        }
        if (!answerQueued() && !shown()) {
            // Gone without a button (the program quit meanwhile).
            print("closed unanswered\n");
            return AlertResponse::close();
        }
        // Closed unanswered (another command, the end of the input): as Escape closes it.
        if (!answerQueued()) return cancelled(alert, "closed unanswered");
    }
    const auto queued = UISimulator::takeQueuedAnswer();
    if (!queued) {
        print("took " + ConsoleText::quote(first) + ": no answer queued\n");
        return AlertResponse::press(0);
    }
    const QueuedAnswer& answer = *queued;
    if (const std::string why = whyNotFitting(answer, shape); !why.empty()) {
        // An answer that was not meant for this alert never presses its default button: it is
        // cancelled, as Escape would.
        misfit(answer, prompt, why);
        return cancelled(alert, "the answer on line " + std::to_string(answer.line) + " does not fit");
    }
    const std::string pressed = answer.buttonTitle
                                    ? *answer.buttonTitle
                                    : titles[static_cast<std::size_t>(answer.buttonNumber.value_or(1) - 1)];
    print("took " + ConsoleText::quote(pressed) +
          (answer.typed ? " with text " + ConsoleText::quote(*answer.typed) : "") + ": " +
          ConsoleText::controlsEscaped(answer.command) + " (line " + std::to_string(answer.line) + ")\n");
    if (answer.buttonTitle) return AlertResponse::pressTitled(*answer.buttonTitle, answer.typed);
    return AlertResponse::press(answer.buttonNumber.value_or(1) - 1, answer.typed);
}

bool ScriptedAnswers::personAnswersWindow(Window& window, ModalWindowRecord& record) {
    auto& application = platform::ui::Application::shared();
    const auto ended = [&] {
        return application.modalSessionStopped() || !window.isVisible() || window.isClosed();
    };
    const Prompt shape = promptOf(window);
    bool closed = false;
    const auto open = [&] { return !closed && !ended() && !answerQueued(); };
    if (attend({ModalKind::window, shape.name, open, [&closed] { closed = true; }, nullptr, &window},
               shape) != Answerer::person)
        return false;
    if (answerQueued()) return true;
    if (ended()) {
        record.problem = "answered at the console";
        modalWindows_.push_back(std::move(record));
        // A window the person closed without ending its session ends it.
        if (!application.modalSessionStopped()) application.abortModal();
        return true;
    }
    // Closed unanswered (another command, the end of the input): cancelled.
    modalWindows_.push_back(std::move(record));
    print("cancelled: closed unanswered\n");
    application.abortModal();
    return true;
}

void ScriptedAnswers::uninstall() {
    if (!installed_) return;
    installed_ = false;
    UISimulator::setAlertResponder(nullptr);
    UISimulator::setModalResponder(nullptr);
}

void ScriptedAnswers::answerWindow(Window& window) {
    auto& application = platform::ui::Application::shared();
    // A later turn of a session already answered: the answer did not end it, so it is cancelled.
    const std::shared_ptr<const void> self = window.weak_from_this().lock();
    if (self && current_.lock() == self) {
        current_.reset();
        application.abortModal();
        return;
    }
    current_ = self;
    ModalWindowRecord record;
    record.title = window.title;
    const auto buttons = buttonsOf(window);
    for (auto* button : buttons)
        record.buttons.push_back(button->title);
    auto* popUp = UISimulator::findPopUpButton(window);
    if (popUp) record.items = popUp->itemTitles();
    if (modalWindows_.size() >= maxRecords) {
        modalWindows_.erase(modalWindows_.begin());
        if (modalWindowsShown > 0) --modalWindowsShown;
    }
    print(PromptText::window(window));
    if (personAnswersWindow(window, record) && !answerQueued()) return;
    const auto queued = UISimulator::takeQueuedAnswer();
    if (!queued) {
        modalWindows_.push_back(std::move(record));
        print("cancelled: no answer queued\n");
        application.abortModal();
        return;
    }
    const QueuedAnswer& answer = *queued;
    // Everything the answer needs is found before anything is clicked, so that the journal entry
    // is complete before the window's actions run.
    platform::ui::TextField* field = nullptr;
    long item = -1;
    Button* choose = nullptr;
    Button* press = nullptr;
    const Prompt shape = promptOf(window);
    if (const std::string why = whyNotFitting(answer, shape); !why.empty()) {
        // The journal keeps the problem without the list of what there is.
        record.problem = why.substr(0, why.find(" ("));
        misfit(answer, shape.name, why);
    } else {
        if (answer.typed) field = editableField(window.contentView().get());
        if (answer.pick) item = itemIndex(record.items, *answer.pick);
        if (answer.choose) choose = UISimulator::findButton(window, *answer.choose);
        press = answer.buttonTitle ? UISimulator::findButton(window, *answer.buttonTitle)
                                   : buttons[static_cast<std::size_t>(answer.buttonNumber.value_or(1) - 1)];
        record.answer = press->title;
    }
    modalWindows_.push_back(std::move(record));
    if (!press) {
        print("cancelled: the answer on line " + std::to_string(answer.line) + " does not fit\n");
        application.abortModal();
        return;
    }
    print("took " + ConsoleText::quote(press->title) + ": " + ConsoleText::controlsEscaped(answer.command) +
          " (line " + std::to_string(answer.line) + ")\n");
    if (field) UISimulator::replaceText(*field, *answer.typed);
    if (item >= 0) UISimulator::pickPopUpItem(*popUp, item);
    if (choose) UISimulator::click(*choose);
    UISimulator::click(*press);
}

} // namespace tilmora
