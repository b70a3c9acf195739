#include "console/CommandArgs.hpp"

#include "console/CommandError.hpp"
#include "console/ConsoleText.hpp"
#include "console/NameSuggestions.hpp"
#include "platform/control/DisplayRange.hpp"
#include "platform/input/KeyChord.hpp"

#include <charconv>
#include <cmath>

namespace tilmora {

CommandArgs::CommandArgs(std::vector<Token> tokens)
    : tokens_(std::move(tokens)) {}

const std::string& CommandArgs::name() const {
    static const std::string none;
    return tokens_.empty() ? none : tokens_.front().text;
}

std::vector<std::string> CommandArgs::texts() const {
    std::vector<std::string> out;
    out.reserve(tokens_.size());
    for (const auto& t : tokens_)
        out.push_back(t.text);
    return out;
}

platform::CGRect CommandArgs::rect(std::size_t i) const {
    return parseRect(texts(), i);
}

double CommandArgs::parseNumber(const std::string& text) {
    double v = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (!text.empty() && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, v);
    if (ec != std::errc() || ptr != end || !std::isfinite(v)) throw CommandError("not a number: " + text);
    return v;
}

long CommandArgs::parseInteger(const std::string& text) {
    const double v = parseNumber(text);
    if (v != std::floor(v)) throw CommandError("not a whole number: " + text);
    if (std::fabs(v) > 1e9) throw CommandError("out of range: " + text + " (at most 1000000000)");
    return static_cast<long>(v);
}

std::uint32_t CommandArgs::parseDisplayNumber(const std::string& text) {
    const double v = parseNumber(text);
    if (v != std::floor(v)) throw CommandError("not a whole number: " + text);
    if (v < 1 || v > platform::DisplayRange::maximumDisplayNumber)
        throw CommandError("out of range: " + text + " (a display number is from 1 to " +
                           std::to_string(platform::DisplayRange::maximumDisplayNumber) + ")");
    return static_cast<std::uint32_t>(v);
}

platform::CGRect CommandArgs::parseRect(const std::vector<std::string>& texts, std::size_t at) {
    if (at + 4 > texts.size()) throw CommandError("expected X Y W H");
    platform::CGRect r{parseNumber(texts[at]), parseNumber(texts[at + 1]), parseNumber(texts[at + 2]),
                       parseNumber(texts[at + 3])};
    if (r.size.width < 0 || r.size.height < 0) throw CommandError("a width or height is negative");
    return r;
}

platform::ModifierFlags CommandArgs::parseModifiers(const std::string& text, const std::string& holder) {
    using platform::ModifierFlags;
    static const std::vector<std::string> held = {"ctrl", "opt", "shift", "cmd"};
    const std::string what = holder + " holds ctrl, opt, shift or cmd, joined by \"+\": with opt+shift";
    const ModifierFlags keys =
        ModifierFlags::control | ModifierFlags::option | ModifierFlags::shift | ModifierFlags::command;
    ModifierFlags flags;
    std::size_t start = 0;
    for (std::size_t end = 0; end != std::string::npos; start = end + 1) {
        end = text.find('+', start);
        const std::string part = text.substr(start, end == std::string::npos ? end : end - start);
        // Each part is read as a chord's modifier is, with a stand-in key.
        const auto chord = platform::KeyChord::parse(part + "+a");
        if (!chord)
            throw CommandError("unknown modifier " + ConsoleText::quote(part) + " in " + text +
                               NameSuggestions::didYouMean(part, held, false) + " (" + what + ")");
        if (!keys.contains(chord->modifiers))
            throw CommandError(holder + " cannot hold " + ConsoleText::quote(part) + ": " + what);
        flags |= chord->modifiers;
    }
    return flags;
}

} // namespace tilmora
