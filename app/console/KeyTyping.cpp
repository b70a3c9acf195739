#include "console/KeyTyping.hpp"

#include "platform/control/SimInput.hpp"
#include "platform/foundation/Text.hpp"

#include <utility>

namespace tilmora {

void KeyTyping::type(const std::string& text) {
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

} // namespace tilmora
