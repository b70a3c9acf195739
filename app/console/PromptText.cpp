#include "console/PromptText.hpp"

#include "console/ConsoleText.hpp"
#include "console/ProgramWindows.hpp"
#include "console/WindowElements.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Button.hpp"

#include <sstream>

namespace tilmora {

namespace {

/// The lines of `ui show` for the window, each indented by two spaces.
std::string elements(platform::ui::Window& window) {
    std::istringstream lines(WindowElements::describe(window));
    std::string out;
    for (std::string line; std::getline(lines, line);)
        out += "  " + line + "\n";
    return out;
}

/// The window the sheet `window` hangs from; null when it is none's sheet.
platform::ui::Window* parentOf(const platform::ui::Window& window) {
    for (const auto& candidate : platform::ui::Application::shared().windows())
        if (candidate->attachedSheet().get() == &window) return candidate.get();
    return nullptr;
}

} // namespace

std::string PromptText::alert(const platform::ui::Alert& alert) {
    if (!alert.panel()) return {};
    auto& window = *alert.panel();
    window.contentView()->layoutSubtreeIfNeeded();
    auto* parent = parentOf(window);
    std::string out = parent ? "sheet " : "alert ";
    out += ConsoleText::quote(alert.messageText) + " frame " + ConsoleText::frame(window.frame());
    if (parent) out += " on " + ConsoleText::quote(ProgramWindows::displayName(*parent));
    std::string keys;
    for (const auto& button : alert.buttons()) {
        if (button->keyEquivalent == platform::ui::KeyEquivalent::returnKey)
            keys += std::string(keys.empty() ? "" : ", ") + "Return: " + ConsoleText::quote(button->title);
        else if (button->keyEquivalent == platform::ui::KeyEquivalent::escape)
            keys += std::string(keys.empty() ? "" : ", ") + "Escape: " + ConsoleText::quote(button->title);
    }
    if (!keys.empty()) out += " (" + keys + ")";
    return out + "\n" + elements(window);
}

std::string PromptText::window(platform::ui::Window& window) {
    return "window " + ConsoleText::quote(window.title) + " frame " + ConsoleText::frame(window.frame()) +
           "\n" + elements(window);
}

} // namespace tilmora
