#include "snapping/GapSettings.hpp"

#include "model/Settings.hpp"

#include "platform/foundation/UserDefaults.hpp"

#include <cmath>

namespace tilmora {

namespace {

/// A gap with a negative or non-finite value read as 0.
double sanitizedGap(double value) {
    return (!std::isfinite(value) || value < 0) ? 0.0 : value;
}

} // namespace

GapSettings GapSettings::current() {
    return current(platform::UserDefaults::standard());
}

GapSettings GapSettings::current(const platform::UserDefaults& defaults) {
    using settings::read;
    GapSettings gaps;
    const double gap = sanitizedGap(read(defaults, settings::gapSize));
    gaps.horizontal = sanitizedGap(settings::storedNumber(defaults, settings::gapHorizontal.key).value_or(gap));
    gaps.vertical = sanitizedGap(settings::storedNumber(defaults, settings::gapVertical.key).value_or(gap));
    const bool includeEdges = read(defaults, settings::gapsIncludeScreenEdges);
    gaps.left = includeEdges || read(defaults, settings::gapsEdgesLeft);
    gaps.right = includeEdges || read(defaults, settings::gapsEdgesRight);
    gaps.top = includeEdges || read(defaults, settings::gapsEdgesTop);
    gaps.bottom = includeEdges || read(defaults, settings::gapsEdgesBottom);
    gaps.applyToMaximize = read(defaults, settings::applyGapsToMaximize);
    return gaps;
}

GapSettings GapSettings::sanitized() const {
    GapSettings usable = *this;
    usable.horizontal = sanitizedGap(horizontal);
    usable.vertical = sanitizedGap(vertical);
    return usable;
}

} // namespace tilmora
