#include "platform/ui/TextEditingCommand.hpp"

#include "platform/input/KeyCode.hpp"

namespace platform::ui {

namespace {

/// Whether the text is something to insert: no control characters, no Delete, no function-key
/// characters (U+F700 ... U+F8FF).
bool isTypedText(const std::string& text) {
    if (text.empty()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return false;
        // U+F700 ... U+F8FF is EF 9C 80 ... EF A3 BF in UTF-8.
        if (c == 0xEF && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x9C && next <= 0xA3) return false;
        }
    }
    return true;
}

/// An arrow key with the modifiers `held`: a move, extending with Shift; none with Control.
TextEditingCommand forArrow(std::uint16_t key, ModifierFlags held) {
    using Kind = TextEditingCommand::Kind;
    if (held.contains(ModifierFlags::control)) return {};
    const bool forward = key == keyCode::rightArrow || key == keyCode::downArrow;
    Kind kind = forward ? Kind::moveToEnd : Kind::moveToStart;
    if ((key == keyCode::leftArrow || key == keyCode::rightArrow) && !held.contains(ModifierFlags::command)) {
        if (held.contains(ModifierFlags::option))
            kind = forward ? Kind::moveWordRight : Kind::moveWordLeft;
        else
            kind = forward ? Kind::moveRight : Kind::moveLeft;
    }
    return {kind, {}, held.contains(ModifierFlags::shift)};
}

} // namespace

TextEditingCommand TextEditingCommand::forKeyDown(const NSEvent& event) {
    if (event.type != EventType::keyDown) return {};
    const ModifierFlags held = event.modifierFlags & (ModifierFlags::control | ModifierFlags::option |
                                                      ModifierFlags::shift | ModifierFlags::command);
    const bool commandOrControl =
        held.contains(ModifierFlags::command) || held.contains(ModifierFlags::control);
    switch (event.keyCode) {
    case keyCode::returnKey:
    case keyCode::enter:
        return commandOrControl ? TextEditingCommand{} : TextEditingCommand{Kind::insertNewline, {}};
    case keyCode::tab:
        if (commandOrControl || held.contains(ModifierFlags::option)) return {};
        return {held.contains(ModifierFlags::shift) ? Kind::insertBacktab : Kind::insertTab, {}};
    case keyCode::deleteKey:
    case keyCode::forwardDelete: {
        // fn-Delete deletes forward, as a laptop's keyboard sends it.
        const bool forward =
            event.keyCode == keyCode::forwardDelete || event.modifierFlags.contains(ModifierFlags::function);
        if (commandOrControl) return {};
        return {forward ? Kind::deleteForward : Kind::deleteBackward, {}};
    }
    case keyCode::escape:
        return {Kind::cancelOperation, {}};
    case keyCode::leftArrow:
    case keyCode::rightArrow:
    case keyCode::upArrow:
    case keyCode::downArrow:
        return forArrow(event.keyCode, held);
    default:
        break;
    }
    if (held.contains(ModifierFlags::command) && !held.contains(ModifierFlags::control) &&
        !held.contains(ModifierFlags::option) && !held.contains(ModifierFlags::shift) &&
        event.charactersIgnoringModifiers == "a")
        return {Kind::selectAll, {}};
    if (commandOrControl || !isTypedText(event.characters)) return {};
    return {Kind::insertText, event.characters};
}

} // namespace platform::ui
