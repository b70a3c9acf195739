#pragma once

#include "platform/foundation/Text.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

/// Equality of the names and texts the system compares: two texts are equal when they are
/// canonically equivalent Unicode (a composed "é" equals "e" followed by a combining accent), the
/// rule the text identifiers follow too. A value's `operator==` hands its text fields here and
/// compares its other fields as they are; a hash, an ordering or a key of such a text goes through
/// `key` (or `Hash`, `Less`), so that it agrees with `equal`. The texts themselves are kept and
/// stored as given. Any thread.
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

/// The form under which a text is hashed, ordered or used as a key: its canonical composed form
/// (NFC). Two texts have one key exactly when `equal` holds for them.
inline std::string key(std::string_view text) {
    return platform::Text::canonicalForm(text);
}

/// The key of the text's full Unicode lower-case mapping (`platform::Text::lowercased`): two texts
/// have one such key when their lower-cased forms are canonically equivalent ("Café" and "CAFE"
/// followed by a combining accent).
inline std::string lowercasedKey(std::string_view text) {
    return key(platform::Text::lowercased(text));
}

/// True when the canonical form of `haystack` holds that of `needle` (an empty needle is held by
/// every text).
inline bool contains(std::string_view haystack, std::string_view needle) {
    return key(haystack).find(key(needle)) != std::string::npos;
}

/// Hashes a text's `key`: a hasher for unordered containers keyed by such texts.
struct Hash {
    std::size_t operator()(std::string_view text) const { return std::hash<std::string>{}(key(text)); }
};

/// Orders texts by the Unicode scalar values of their keys (UTF-8 byte order of the canonical
/// forms): a comparator for ordered containers keyed by such texts, under which canonically
/// equivalent texts are one key.
struct Less {
    bool operator()(std::string_view a, std::string_view b) const { return a != b && key(a) < key(b); }
};

} // namespace tilmora::CanonicalText
