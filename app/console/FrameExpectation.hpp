#pragma once

#include "platform/desktop/Geometry.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace tilmora {

/// The frame an expectation states, "frame X Y W H [tolerance T]" (global points, y up), and how
/// near the actual frame must come. Pure; any thread.
struct FrameExpectation {
    platform::CGRect frame;
    /// The largest difference allowed in each number: the tolerance given, at least
    /// `ConsoleText::numberTolerance`, so that a frame printed rounded holds for the frame it
    /// stands for.
    double tolerance = 0;

    /// The words from `texts[at]` ("frame") to the end. Throws `CommandError`: "expected X Y W H"
    /// or "not a number: ..." for the four numbers, `usage` when other words follow them than
    /// "tolerance T", and "a tolerance cannot be negative".
    static FrameExpectation parse(const std::vector<std::string>& texts, std::size_t at,
                                  const std::string& usage);

    /// Whether each number of `actual` lies within `tolerance` of the one expected.
    bool holds(const platform::CGRect& actual) const;
};

} // namespace tilmora
