#pragma once

#include <string>

namespace tilmora {

/// Text typed as a person types it on the U.S. keyboard (`type`, `ui type`): each character a key
/// types (Shift for capitals and the shifted signs, Return for a line break) is that key's press
/// (`SimInput::press`); a run of characters no key types is committed as an input method would
/// (`SimInput::insertText`). The keys go where the input simulator routes them. Main thread.
class KeyTyping {
public:
    /// Types `text` (UTF-8).
    static void type(const std::string& text);
};

} // namespace tilmora
