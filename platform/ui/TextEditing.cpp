#include "platform/ui/TextEditing.hpp"

#include "platform/foundation/Text.hpp"

namespace platform::ui {

namespace {

/// Typed or committed text: it replaces the whole text when that is selected and may change.
void insertIntoTarget(const std::string& text, bool wholeSelected, TextEditingTarget& target) {
    if (wholeSelected && target.canChangeText()) {
        target.replaceEditedText(text);
        return;
    }
    target.insertEditedText(text);
}

} // namespace

std::string TextEditing::withoutLastCharacter(const std::string& text) {
    const auto characters = Text::characters(text);
    if (characters.empty()) return text;
    return text.substr(0, text.size() - characters.back().size());
}

bool TextEditing::perform(const NSEvent& event, TextEditingTarget& target) {
    const auto command = TextEditingCommand::forKeyDown(event);
    using Kind = TextEditingCommand::Kind;
    const bool wholeSelected =
        TextEditingCommand::takeWholeTextSelection(target.editingOwner(), target.editedField());
    switch (command.kind) {
    case Kind::selectAll:
        TextEditingCommand::selectWholeText(target.editingOwner(), target.editedField());
        return true;
    case Kind::insertText:
        insertIntoTarget(command.text, wholeSelected, target);
        return true;
    case Kind::deleteBackward: {
        if (!target.canChangeText()) return true;
        if (wholeSelected) {
            target.replaceEditedText({});
            return true;
        }
        const std::string text = target.editedText();
        if (Text::characters(text).empty()) return true;
        target.replaceEditedText(withoutLastCharacter(text));
        return true;
    }
    case Kind::insertNewline:
        target.commitEditing();
        return true;
    case Kind::insertTab:
    case Kind::insertBacktab:
        target.moveKeyFocus(command.kind == Kind::insertTab);
        return true;
    case Kind::cancelOperation:
        return true;
    case Kind::none:
        return false;
    }
    return false;
}

void TextEditing::insertText(const std::string& text, TextEditingTarget& target) {
    insertIntoTarget(text,
                     TextEditingCommand::takeWholeTextSelection(target.editingOwner(), target.editedField()),
                     target);
}

} // namespace platform::ui
