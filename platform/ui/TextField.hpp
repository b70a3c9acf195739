#pragma once

#include "platform/ui/Control.hpp"
#include "platform/ui/FieldEditor.hpp"

namespace platform::ui {

class TextField;

/// Told of the user's editing of a text field (main thread). A change made by the program
/// (`setStringValue`) tells nothing.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual void controlTextDidBeginEditing(TextField&) {}
    virtual void controlTextDidChange(TextField&) {}
    virtual void controlTextDidEndEditing(TextField&) {}
};

/// How the editing ended (the field editor's text movement).
enum class TextMovement { other = 0, returnKey = 0x10, tab = 0x11, backtab = 0x12, cancel = 0x17 };

/// A text field or label: string value, placeholder, editable and selectable flags, bezel and
/// background, wrapping, colour, and a delegate (held as a plain pointer; the owner keeps it alive).
/// While the field is its window's first responder it edits through a field editor
/// (`currentEditor`). The user's typing is driven through `UISimulator`. Main thread only.
class TextField : public Control {
public:
    using Control::Control;

    /// A non-editable, non-selectable, borderless label.
    static std::shared_ptr<TextField> labelWithString(const std::string& s);
    /// A label that wraps its text onto several lines.
    static std::shared_ptr<TextField> wrappingLabelWithString(const std::string& s);
    /// An editable, bezeled text field.
    static std::shared_ptr<TextField> textFieldWithString(const std::string& s);

    std::string placeholderString;
    bool isEditable = true;
    bool isSelectable = true;
    bool isBordered = false;
    bool isBezeled = true;
    std::string bezelStyle = "square"; // or "rounded"
    bool drawsBackground = true;
    std::optional<Color> backgroundColor;
    Color textColor = Color::controlTextColor();
    bool wraps = false;
    long maximumNumberOfLines = 0; // 0: no limit
    /// The width (points) a wrapping field's fitting size breaks its lines at; 0: only at its own
    /// line breaks.
    double preferredMaxLayoutWidth = 0;
    TextFieldDelegate* delegate = nullptr;

    /// The field editor while the field is being edited; null otherwise.
    FieldEditor* currentEditor() const { return editor_.get(); }
    bool isEditing() const { return editor_ != nullptr; }
    /// The movement that ended the last editing session.
    TextMovement lastTextMovement() const { return lastMovement_; }

    bool acceptsFirstResponder() const override { return isEnabled && (isEditable || isSelectable); }
    /// A pointer click on an editable or selectable field makes it its window's first responder
    /// (editing begins) and puts the insertion point at the character boundary nearest to the
    /// click (`textOffsetAt`; past the end of the text: at its end); on the field that edits
    /// already, a click with Shift held extends the selection there instead. Main thread.
    void mouseDown(const NSEvent& event) override;
    /// Starts editing: the field editor appears, the insertion point at the end of the text. A
    /// subclass may refuse by returning false.
    bool becomeFirstResponder() override;
    /// While the field edits: selects its whole text (as Command-A does), so that the next typed
    /// text replaces it. Nothing otherwise.
    void selectText();
    /// The selection in the text while the field edits, in characters (`TextSelection::Range`);
    /// none otherwise.
    std::optional<TextSelection::Range> selectedRange() const;
    /// Where the text is set in `bounds` (the field's bounds, points, y up): inside the bezel or
    /// border (`textInset`) at both ends. The screen capture draws the text there.
    virtual Rect textRectForBounds(const Rect& bounds) const;
    /// The byte offset of the character boundary of the text nearest to `point` (the field's
    /// space, points), as the text is set on one line in `textRectForBounds` of the bounds, by the
    /// field's alignment and in its font (`TextBoundaries::nearestBoundary`).
    std::size_t textOffsetAt(Point point) const;
    /// How far (points) from the field's left edge the character boundary at byte `offset` of the
    /// text is set, as `textOffsetAt` reads the line; measured only as far as the text rectangle
    /// reaches (a boundary past it lies past the rectangle's right edge).
    double textPositionOf(std::size_t offset) const;
    /// Ends editing: the field editor goes and the delegate is told of the end.
    bool resignFirstResponder() override;
    /// While the field edits, a key press works as the field editor's key bindings read it
    /// (`TextEditing::perform` over the editor's selection): typed text replaces the selection
    /// (an editable field only, one change message), Delete and forward Delete remove the
    /// selection or the character before or after the insertion point, the arrows move the
    /// insertion point (with Shift, the selection's head), Return and Enter end editing and send
    /// the action (`userPressReturn`), Tab and Shift-Tab end editing and give the keys to the next
    /// or previous key view (the field keeps them, editing anew, when there is none), Escape leaves
    /// the text as it is, Command-A selects the whole text. Other keys, and every key while the
    /// field does not edit, go on to the next responder. Main thread.
    void keyDown(const NSEvent& event) override;
    /// Text an input method commits, while an editable field edits, is inserted as typed text is
    /// (`TextEditing::insertText`: in place of the selection); otherwise it goes on to the next
    /// responder.
    void insertText(const std::string& text) override;

    /// A wrapping field: as wide as its widest line and as high as its lines (`lineHeight` each),
    /// its lines broken at `preferredMaxLayoutWidth` when that is above 0, else at its own line
    /// breaks only. Any other field: one line of its text (or placeholder). Points.
    Size intrinsicContentSize() const override;
    /// The lines the text (the placeholder when the text is empty) takes in a frame `width` points
    /// wide, as a wrapping field is drawn: its own line breaks kept, a line broken before the word
    /// that would pass the room inside the bezel or border, at most `maximumNumberOfLines` (0: no
    /// limit). Main thread.
    std::vector<std::string> wrappedLines(double width) const;
    /// The height of one line of the field's text (points): 16 at 13 points, in proportion.
    double lineHeight() const { return 16 * font.pointSize / 13.0; }
    /// The room (points) between the field's edges and its text, left and right: 4 inside a bezel
    /// or border, else none.
    double textInset() const { return isBezeled || isBordered ? 4 : 0; }

protected:
    friend class UISimulator;
    friend class UiScript;
    /// The user typed `text` (editing begins first when it has not): in place of the selection,
    /// which is the insertion point at the end of the text when editing begins (one change
    /// message).
    virtual void userInsertText(const std::string& text);
    /// The user replaced the whole text (select all, then type).
    virtual void userReplaceText(const std::string& text);
    /// The user pressed Return: editing ends with the return movement, then the action is sent.
    virtual void userPressReturn();
    void notifyChange();
    void endEditing(TextMovement movement);
    /// Makes the field the first responder of its window (or, outside a window, starts its
    /// editor) before the user's keystrokes; false when the field refuses.
    bool beginUserEditing();

private:
    class Editing;
    std::shared_ptr<FieldEditor> editor_;
    TextMovement lastMovement_ = TextMovement::other;
    /// How the editing ends when the field resigns now (Tab while the keys move on).
    TextMovement resigningMovement_ = TextMovement::other;
};

} // namespace platform::ui
