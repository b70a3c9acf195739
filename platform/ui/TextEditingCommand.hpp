#pragma once

#include "platform/input/NSEvent.hpp"

#include <string>

namespace platform::ui {

/// What a key press asks of the text being edited, as the standard key bindings of a one-line
/// field read it: a key that types text inserts it (Shift and Option give their characters; with
/// Control or Command held nothing is typed), Delete (Backspace) deletes backward, forward Delete
/// (key code 117, or Delete with fn held) forward, Return and Enter end the line, Tab and
/// Shift-Tab move to the next or previous key view, Escape cancels, Command-A selects the whole
/// text; Left and Right move the insertion point by a character, with Option by a word, with
/// Command to the start or the end of the line, as Up and Down do; Shift held with a move extends
/// the selection. With Control held an arrow asks nothing (the system's chords). Other keys
/// (function keys) ask nothing. Pure value; any thread.
struct TextEditingCommand {
    enum class Kind {
        none,
        insertText,
        deleteBackward,
        deleteForward,
        insertNewline,
        insertTab,
        insertBacktab,
        cancelOperation,
        selectAll,
        moveLeft,
        moveRight,
        moveWordLeft,
        moveWordRight,
        moveToStart,
        moveToEnd
    };

    Kind kind = Kind::none;
    /// The text to insert (`insertText`), UTF-8.
    std::string text;
    /// A move with Shift held: it moves the selection's head and keeps its anchor.
    bool extend = false;

    /// The command of a key-down event.
    static TextEditingCommand forKeyDown(const NSEvent& event);
};

} // namespace platform::ui
