#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::ui {

/// The selection in a text being edited, as the field editor keeps it for the field that edits:
/// an anchor, where the selection began, and a head, the end that moves when it is extended (byte
/// offsets into the text it was made for, each on a character boundary); an insertion point when
/// the two are one. It keeps that text: read against another text (the program changed the
/// field's text, or nothing was selected yet), the selection is the insertion point at the end of
/// that text. Pure value; the thread of its owner.
class TextSelection {
public:
    /// A selection counted in characters (`Text::characters`: a decomposed "é" is one): where it
    /// starts and how many characters it holds (0: an insertion point).
    struct Range {
        std::size_t location = 0;
        std::size_t length = 0;
        bool operator==(const Range&) const = default;
    };
    /// A selection in bytes of its text: the anchor and the head.
    struct Span {
        std::size_t anchor = 0;
        std::size_t head = 0;
        std::size_t start() const { return anchor < head ? anchor : head; }
        std::size_t end() const { return anchor < head ? head : anchor; }
        bool isEmpty() const { return anchor == head; }
    };

    /// The selection in `text`, in bytes (the insertion point at its end when it was made for
    /// another text).
    Span span(std::string_view text) const;
    /// The selection in `text`, in characters.
    Range range(std::string_view text) const;

    /// Selects `span` of `text` (each end put on the character boundary at or after it, at most
    /// the text's end).
    void select(std::string text, Span span);
    /// Selects `range` of `text` (clamped to its characters), the head at the range's end.
    void selectRange(const std::string& text, Range range);
    /// Forgets the selection: the next reading is the insertion point at the end of the text.
    void reset();

private:
    std::string text_;
    bool set_ = false;
    Span span_;
};

} // namespace platform::ui
