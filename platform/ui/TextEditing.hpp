#pragma once

#include "platform/ui/TextEditingCommand.hpp"
#include "platform/ui/TextSelection.hpp"

#include <string>

namespace platform::ui {

/// What a text being edited offers the one editing step (`TextEditing::perform`): a text field
/// and a declarative host's focused field each implement it over their own text and the selection
/// they keep for it. Main thread.
class TextEditingTarget {
public:
    virtual ~TextEditingTarget() = default;
    /// The text being edited (UTF-8).
    virtual std::string editedText() const = 0;
    /// The selection kept for the text (the field editor's).
    virtual TextSelection& editedSelection() = 0;
    /// Whether typing and deleting may change the text.
    virtual bool canChangeText() const { return true; }
    /// Typed or committed text the target may not take (it cannot change its text): handed on.
    virtual void handOnText(const std::string&) {}
    /// The user changed the text to `text` (typed, deleted): one change.
    virtual void replaceEditedText(const std::string& text) = 0;
    /// Return or Enter: ends the line (a field's commit).
    virtual void commitEditing() = 0;
    /// Tab (`forward`) or Shift-Tab: the keys go to the next or previous key view.
    virtual void moveKeyFocus(bool forward) = 0;
};

/// The one editing step of a key press, as a desktop's field editor edits one line: reads the key
/// as the standard key bindings do (`TextEditingCommand`) and applies it to the target's text and
/// selection (`TextSelection`, characters as `Text::characters` splits them). Typed text replaces
/// the selection and leaves the insertion point after it; Delete removes the selection, else the
/// character before the insertion point, and forward Delete the selection, else the character
/// after it; Left and Right collapse a selection to its start or end, else move a character;
/// Option-Left and Option-Right move to the start of the word before and the end of the word
/// after; Command-Left and Command-Right, Up and Down, to the start and the end; with Shift each
/// move extends the selection from its anchor; Command-A selects the whole text. Return commits,
/// Tab and Shift-Tab move the keys, Escape leaves the text. Whatever the target takes, the
/// selection is read back against the text it then holds. Main thread.
namespace TextEditing {

/// Applies the command of `event` to `target`; false when the key asks nothing of a text (it goes
/// on to the next responder), true when the step took it (whether or not the text changed).
bool perform(const NSEvent& event, TextEditingTarget& target);

/// Text an input method commits (`Responder::insertText`: a character no key types, CJK text):
/// inserted as typed text is, in place of the selection.
void insertText(const std::string& text, TextEditingTarget& target);

/// A click at byte `offset` of the text (a character boundary): the insertion point goes there,
/// or, with `extend` (Shift held), the selection's head, its anchor kept.
void clickAt(std::size_t offset, bool extend, TextEditingTarget& target);

} // namespace TextEditing

} // namespace platform::ui
