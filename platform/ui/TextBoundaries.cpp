#include "platform/ui/TextBoundaries.hpp"

#include "platform/ui/TextMetrics.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>
#include <string>

namespace platform::ui::TextBoundaries {

namespace {

/// A break iterator of the thread (characters or words, root locale) set on a UTF-8 text in
/// place, so that its boundaries are byte offsets. Without ICU's iterator every byte that starts
/// a UTF-8 sequence is a boundary and no word is found. One of each kind at a time per thread.
class BreakBoundaries {
public:
    BreakBoundaries(std::string_view text, bool words)
        : text_(text) {
        UErrorCode status = U_ZERO_ERROR;
        utext_ = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
        icu::BreakIterator* iterator = iteratorOf(words);
        if (U_SUCCESS(status) && iterator) {
            iterator->setText(utext_, status);
            if (U_SUCCESS(status)) iterator_ = iterator;
        }
    }
    ~BreakBoundaries() { utext_close(utext_); }
    BreakBoundaries(const BreakBoundaries&) = delete;
    BreakBoundaries& operator=(const BreakBoundaries&) = delete;

    std::size_t size() const { return text_.size(); }

    /// The boundary before `offset` (0 < offset <= size); 0 when none.
    std::size_t preceding(std::size_t offset) {
        if (!iterator_) {
            while (offset > 0 && (static_cast<unsigned char>(text_[--offset]) & 0xC0) == 0x80) {
            }
            return offset;
        }
        const int32_t at = iterator_->preceding(static_cast<int32_t>(offset));
        return at == icu::BreakIterator::DONE ? 0 : static_cast<std::size_t>(at);
    }
    /// The boundary after `offset` (offset < size); the size when none.
    std::size_t following(std::size_t offset) {
        if (!iterator_) {
            while (++offset < text_.size() && (static_cast<unsigned char>(text_[offset]) & 0xC0) == 0x80) {
            }
            return std::min(offset, text_.size());
        }
        return done(iterator_->following(static_cast<int32_t>(offset)));
    }
    /// The boundary after the current one; the size when none.
    std::size_t next() {
        if (!iterator_) return text_.size();
        return done(iterator_->next());
    }
    bool isBoundary(std::size_t offset) {
        if (!iterator_) return (static_cast<unsigned char>(text_[offset]) & 0xC0) != 0x80;
        return iterator_->isBoundary(static_cast<int32_t>(offset));
    }
    /// Whether the segment that ends at the current boundary is a word (letters, digits, kana or
    /// ideographs).
    bool endsWord() const { return iterator_ && iterator_->getRuleStatus() >= UBRK_WORD_NONE_LIMIT; }

private:
    std::size_t done(int32_t at) const {
        return at == icu::BreakIterator::DONE ? text_.size() : static_cast<std::size_t>(at);
    }
    /// The thread's iterator of the kind (made once; null when ICU cannot make it).
    static icu::BreakIterator* iteratorOf(bool words) {
        const auto make = [](bool ofWords) {
            UErrorCode status = U_ZERO_ERROR;
            std::unique_ptr<icu::BreakIterator> made(
                ofWords ? icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status)
                        : icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
            return U_SUCCESS(status) ? std::move(made) : nullptr;
        };
        thread_local const std::unique_ptr<icu::BreakIterator> characters = make(false);
        thread_local const std::unique_ptr<icu::BreakIterator> wordBreaks = make(true);
        return words ? wordBreaks.get() : characters.get();
    }

    std::string_view text_;
    UText* utext_ = nullptr;
    icu::BreakIterator* iterator_ = nullptr;
};

} // namespace

std::size_t previousCharacter(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    if (offset == 0) return 0;
    return BreakBoundaries(text, false).preceding(offset);
}

std::size_t nextCharacter(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return text.size();
    return BreakBoundaries(text, false).following(offset);
}

std::size_t characterBoundaryFrom(std::string_view text, std::size_t offset) {
    if (offset == 0 || offset >= text.size()) return std::min(offset, text.size());
    BreakBoundaries boundaries(text, false);
    return boundaries.isBoundary(offset) ? offset : boundaries.following(offset);
}

std::size_t previousWordStart(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    BreakBoundaries words(text, true);
    while (offset > 0) {
        const std::size_t start = words.preceding(offset);
        // The segment from `start` to the boundary after it: a word starts there when it is one.
        words.following(start);
        if (words.endsWord()) return start;
        offset = start;
    }
    return 0;
}

std::size_t nextWordEnd(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return text.size();
    BreakBoundaries words(text, true);
    for (std::size_t end = words.following(offset); end < text.size(); end = words.next())
        if (words.endsWord()) return end;
    return text.size();
}

std::size_t characterIndex(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    BreakBoundaries boundaries(text, false);
    std::size_t count = 0;
    for (std::size_t at = 0; at < offset; at = boundaries.following(at))
        ++count;
    return count;
}

std::size_t offsetOfCharacter(std::string_view text, std::size_t index) {
    BreakBoundaries boundaries(text, false);
    std::size_t at = 0;
    for (std::size_t i = 0; i < index && at < text.size(); ++i)
        at = boundaries.following(at);
    return at;
}

double distanceTo(std::string_view text, std::size_t offset, const Font& font, double limit) {
    offset = std::min(offset, text.size());
    const bool bold = TextMetrics::drawsBold(font.weight);
    BreakBoundaries characters(text, false);
    double passed = 0;
    for (std::size_t at = 0; at < offset && passed <= limit;) {
        const std::size_t next = std::min(characters.following(at), offset);
        passed += TextMetrics::width(std::string(text.substr(at, next - at)), font.pointSize, bold,
                                     font.monospaced);
        at = next;
    }
    return passed;
}

std::size_t nearestBoundary(std::string_view text, double x, const Font& font) {
    const bool bold = TextMetrics::drawsBold(font.weight);
    BreakBoundaries characters(text, false);
    double passed = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t next = characters.following(at);
        const std::string character(text.substr(at, next - at));
        if (character == "\n") return at;
        const double width = TextMetrics::width(character, font.pointSize, bold, font.monospaced);
        if (x < passed + width / 2) return at;
        passed += width;
        at = next;
    }
    return text.size();
}

} // namespace platform::ui::TextBoundaries
