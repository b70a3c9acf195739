#pragma once

#include "platform/foundation/Text.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

/// Equality of the text fields of the model's values: two texts are equal when they are
/// canonically equivalent Unicode (a composed "é" equals "e" followed by a combining accent), the
/// rule the text identifiers follow too. A value's `operator==` hands its text fields here and
/// compares its other fields as they are. Any thread.
namespace tilmora::CanonicalText {

/// True when the two texts are canonically equivalent Unicode.
inline bool equal(const std::string& a, const std::string& b) {
    return platform::Text::canonicallyEquivalent(a, b);
}

/// An absent text equals only an absent one; two present texts compare as above.
inline bool equal(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    return a && b ? equal(*a, *b) : a.has_value() == b.has_value();
}

/// True when each text of `a` equals the one at its place in `b` (`std::tie` the text fields of two
/// values, in declaration order).
template <class... Texts>
bool equal(const std::tuple<const Texts&...>& a, const std::tuple<const Texts&...>& b) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return (equal(std::get<I>(a), std::get<I>(b)) && ...);
    }
    (std::index_sequence_for<Texts...>{});
}

} // namespace tilmora::CanonicalText
