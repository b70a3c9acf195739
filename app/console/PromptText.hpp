#pragma once

#include "platform/ui/Alert.hpp"
#include "platform/ui/Window.hpp"

#include <string>

namespace tilmora {

/// How the console prints a prompt the program puts up: an alert (run modally or as a sheet) or
/// another window it runs modally. Main thread.
class PromptText {
public:
    /// The alert as it shows (nothing before its panel was made): a first line `alert "MESSAGE"
    /// frame X Y W H` ("sheet ... on "PARENT"" for a sheet) naming the buttons that Return and
    /// Escape press ("Return: "Rename", Escape: "Cancel""), then its texts, accessory (a text
    /// field, a pop-up) and buttons as `ui show` prints them (`WindowElements::describe`),
    /// indented by two spaces. Frames are global points, y up. Each line ends in "\n"; names print
    /// with their controls escaped.
    static std::string alert(const platform::ui::Alert& alert);
    /// A modal window that is not an alert: `window "TITLE" frame X Y W H`, then its elements as
    /// `ui show` prints them, indented by two spaces.
    static std::string window(platform::ui::Window& window);
};

} // namespace tilmora
