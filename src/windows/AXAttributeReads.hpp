#pragma once

#include "platform/desktop/AXValue.hpp"
#include "platform/desktop/Accessibility.hpp"

#include <optional>
#include <string>

namespace tilmora {

/// The Accessibility reads every reader of other applications' windows makes: an attribute's
/// value, a window's position and size, and whether an attribute can be written. Each answers
/// "no" for any failure of the call.
/// Any thread that may make Accessibility calls; logs nothing.
namespace AXAttributeReads {

/// The value of `attribute` of `element`; none when the read fails.
inline std::optional<platform::CFValue> copyAttribute(const platform::AXUIElement& element,
                                                      const std::string& attribute) {
    platform::CFValue value;
    if (platform::AXUIElementCopyAttributeValue(element, attribute, value) != platform::kAXErrorSuccess)
        return std::nullopt;
    return value;
}

/// Where an element stands and how large it is, as its "AXPosition" and "AXSize" hold them: the
/// top-left corner in the top-left (y down) space of the main display.
struct PositionAndSize {
    platform::CGPoint position;
    platform::CGSize size;
};

/// The position and the size of `element`; none when either read fails or holds no such value.
inline std::optional<PositionAndSize> copyPositionAndSize(const platform::AXUIElement& element) {
    const auto position = copyAttribute(element, "AXPosition");
    const auto size = copyAttribute(element, "AXSize");
    if (!position || !size || !position->asAXValue() || !size->asAXValue()) return std::nullopt;
    PositionAndSize read;
    if (!platform::AXValueGetValue(*position->asAXValue(), platform::AXValueType::cgPoint, read.position) ||
        !platform::AXValueGetValue(*size->asAXValue(), platform::AXValueType::cgSize, read.size))
        return std::nullopt;
    return read;
}

/// Whether `attribute` of `element` can be written; false when the question fails.
inline bool isSettable(const platform::AXUIElement& element, const std::string& attribute) {
    bool settable = false;
    return platform::AXUIElementIsAttributeSettable(element, attribute, settable) == platform::kAXErrorSuccess &&
           settable;
}

} // namespace AXAttributeReads

} // namespace tilmora
