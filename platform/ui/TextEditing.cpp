#include "platform/ui/TextEditing.hpp"

#include "platform/ui/TextBoundaries.hpp"

#include <utility>

namespace platform::ui {

namespace {

using EditKind = TextEditingCommand::Kind;
using EditSpan = TextSelection::Span;

/// Replaces bytes `from` to `to` of the target's text with `inserted`; the insertion point goes
/// after it. The selection is made for the changed text: a target that took something else (or
/// nothing) has its insertion point at the end of the text it holds (`TextSelection::span`).
void replaceBytes(TextEditingTarget& target, const std::string& text, std::size_t from, std::size_t to,
                  const std::string& inserted) {
    if (from == to && inserted.empty()) return;
    std::string changed;
    changed.reserve(text.size() - (to - from) + inserted.size());
    changed.append(text, 0, from).append(inserted).append(text, to, std::string::npos);
    target.replaceEditedText(changed);
    const std::size_t at = from + inserted.size();
    target.editedSelection().select(std::move(changed), {at, at});
}

/// Where a move of `kind` takes the head from `span` in `text` (the collapsing of a selection
/// without Shift included).
std::size_t movedHead(EditKind kind, bool extend, const std::string& text, const EditSpan& span) {
    const bool collapse = !extend && !span.isEmpty();
    switch (kind) {
    case EditKind::moveLeft:
        return collapse ? span.start() : TextBoundaries::previousCharacter(text, span.head);
    case EditKind::moveRight:
        return collapse ? span.end() : TextBoundaries::nextCharacter(text, span.head);
    case EditKind::moveWordLeft:
        return TextBoundaries::previousWordStart(text, extend ? span.head : span.start());
    case EditKind::moveWordRight:
        return TextBoundaries::nextWordEnd(text, extend ? span.head : span.end());
    case EditKind::moveToStart:
        return 0;
    default:
        return text.size();
    }
}

/// Deletes the selection, else the character before (`forward` false) or after the insertion
/// point.
void deleteAtInsertionPoint(TextEditingTarget& target, bool forward) {
    if (!target.canChangeText()) return;
    const std::string text = target.editedText();
    const EditSpan span = target.editedSelection().span(text);
    if (!span.isEmpty()) return replaceBytes(target, text, span.start(), span.end(), {});
    if (forward)
        return replaceBytes(target, text, span.head, TextBoundaries::nextCharacter(text, span.head), {});
    replaceBytes(target, text, TextBoundaries::previousCharacter(text, span.head), span.head, {});
}

} // namespace

bool TextEditing::perform(const NSEvent& event, TextEditingTarget& target) {
    const auto command = TextEditingCommand::forKeyDown(event);
    switch (command.kind) {
    case EditKind::none:
        return false;
    case EditKind::insertText:
        insertText(command.text, target);
        return true;
    case EditKind::deleteBackward:
    case EditKind::deleteForward:
        deleteAtInsertionPoint(target, command.kind == EditKind::deleteForward);
        return true;
    case EditKind::insertNewline:
        target.commitEditing();
        return true;
    case EditKind::insertTab:
    case EditKind::insertBacktab:
        target.moveKeyFocus(command.kind == EditKind::insertTab);
        return true;
    case EditKind::cancelOperation:
        return true;
    case EditKind::selectAll: {
        const std::string text = target.editedText();
        target.editedSelection().select(text, {0, text.size()});
        return true;
    }
    default:
        break;
    }
    // A move of the insertion point, or of the selection's head with Shift.
    const std::string text = target.editedText();
    const EditSpan span = target.editedSelection().span(text);
    const std::size_t head = movedHead(command.kind, command.extend, text, span);
    target.editedSelection().select(text, {command.extend ? span.anchor : head, head});
    return true;
}

void TextEditing::insertText(const std::string& text, TextEditingTarget& target) {
    if (!target.canChangeText()) return target.handOnText(text);
    const std::string edited = target.editedText();
    const EditSpan span = target.editedSelection().span(edited);
    replaceBytes(target, edited, span.start(), span.end(), text);
}

void TextEditing::clickAt(std::size_t offset, bool extend, TextEditingTarget& target) {
    const std::string text = target.editedText();
    const EditSpan span = target.editedSelection().span(text);
    target.editedSelection().select(text, {extend ? span.anchor : offset, offset});
}

} // namespace platform::ui
