#include "platform/ui/TextSelection.hpp"

#include "platform/ui/TextBoundaries.hpp"

#include <utility>

namespace platform::ui {

TextSelection::Span TextSelection::span(std::string_view text) const {
    if (!set_ || text != text_) return {text.size(), text.size()};
    return span_;
}

TextSelection::Range TextSelection::range(std::string_view text) const {
    const Span s = span(text);
    const std::size_t location = TextBoundaries::characterIndex(text, s.start());
    return {location, TextBoundaries::characterIndex(text, s.end()) - location};
}

void TextSelection::select(std::string text, Span span) {
    span_ = {TextBoundaries::characterBoundaryFrom(text, span.anchor),
             TextBoundaries::characterBoundaryFrom(text, span.head)};
    text_ = std::move(text);
    set_ = true;
}

void TextSelection::selectRange(const std::string& text, Range range) {
    const std::size_t start = TextBoundaries::offsetOfCharacter(text, range.location);
    const std::size_t end = TextBoundaries::offsetOfCharacter(text, range.location + range.length);
    select(text, {start, end});
}

void TextSelection::reset() {
    set_ = false;
    text_.clear();
    span_ = {};
}

} // namespace platform::ui
