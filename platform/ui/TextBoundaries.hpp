#pragma once

#include "platform/ui/Font.hpp"

#include <cstddef>
#include <limits>
#include <string_view>

/// Where the insertion point of a one-line text may stand, as the field editor moves it: between
/// two characters (extended grapheme clusters, as `Text::characters` splits them: a decomposed
/// "é" is one), and at the starts and ends of words (as the Unicode word rules find them: letters
/// and digits, "don't" one word). Offsets are bytes of the UTF-8 text; a boundary asked past the
/// end is the end. Widths are points, measured as `TextMetrics` measures them (each character at
/// its advance in the font, no kerning). Any thread; it logs nothing.
namespace platform::ui::TextBoundaries {

/// The character boundary before `offset` (0 at the start).
std::size_t previousCharacter(std::string_view text, std::size_t offset);
/// The character boundary after `offset` (the text's size at the end).
std::size_t nextCharacter(std::string_view text, std::size_t offset);
/// `offset` when it is a character boundary, else the next boundary.
std::size_t characterBoundaryFrom(std::string_view text, std::size_t offset);

/// The start of the word `offset` lies in or after, looking back (⌥←): the start of the nearest
/// word before `offset`; 0 when none starts before it.
std::size_t previousWordStart(std::string_view text, std::size_t offset);
/// The end of the word `offset` lies in or before, looking on (⌥→): the end of the nearest word
/// after `offset`; the text's size when none ends after it.
std::size_t nextWordEnd(std::string_view text, std::size_t offset);

/// How many characters lie before `offset`.
std::size_t characterIndex(std::string_view text, std::size_t offset);
/// The offset after the first `index` characters (the text's size when it has fewer).
std::size_t offsetOfCharacter(std::string_view text, std::size_t index);

/// How far (points) the boundary at `offset` lies from the start of the line, in `font`; the
/// measuring stops at the first character that passes `limit` points (the distance then is past
/// `limit`), so that a long text costs no more than what shows of it.
double distanceTo(std::string_view text, std::size_t offset, const Font& font,
                  double limit = std::numeric_limits<double>::infinity());
/// The boundary nearest to `x` points from the start of the line in `font`: before a character
/// when `x` lies in its first half, after it in its second; 0 before the line, the text's size
/// past its end.
std::size_t nearestBoundary(std::string_view text, double x, const Font& font);

} // namespace platform::ui::TextBoundaries
