#include "console/FrameExpectation.hpp"

#include "console/CommandArgs.hpp"
#include "console/CommandError.hpp"
#include "console/ConsoleText.hpp"

#include <algorithm>
#include <cmath>

namespace tilmora {

FrameExpectation FrameExpectation::parse(const std::vector<std::string>& texts, std::size_t at,
                                         const std::string& usage) {
    if (texts.size() <= at || texts[at] != "frame") throw CommandError(usage);
    FrameExpectation expected{CommandArgs::parseRect(texts, at + 1), 0};
    const std::size_t words = texts.size() - at;
    if (words != 5 && (words != 7 || texts[at + 5] != "tolerance")) throw CommandError(usage);
    if (words == 7) {
        expected.tolerance = CommandArgs::parseNumber(texts[at + 6]);
        if (expected.tolerance < 0) throw CommandError("a tolerance cannot be negative");
    }
    expected.tolerance = std::max(expected.tolerance, ConsoleText::numberTolerance);
    return expected;
}

bool FrameExpectation::holds(const platform::CGRect& actual) const {
    return std::fabs(actual.origin.x - frame.origin.x) <= tolerance &&
           std::fabs(actual.origin.y - frame.origin.y) <= tolerance &&
           std::fabs(actual.size.width - frame.size.width) <= tolerance &&
           std::fabs(actual.size.height - frame.size.height) <= tolerance;
}

} // namespace tilmora
