#include "platform/control/SimDesktop.hpp"

#include "platform/internal/DesktopTransaction.hpp"

namespace platform {

namespace {

/// The result code of a refused move (kCGErrorFailure).
constexpr std::int32_t kMoveRefused = 1000;
/// The two move functions a program looks up by name.
constexpr const char* kMoveFunctions[] = {"SLSMoveWindowsToManagedSpace", "CGSMoveWindowsToManagedSpace"};

} // namespace

void SimDesktop::setSpaceMover(SpaceMoverState state) {
    TXN;
    for (const char* name : kMoveFunctions) {
        if (state == SpaceMoverState::missing)
            m.removedSymbols.insert(name);
        else
            m.removedSymbols.erase(name);
    }
    m.skyLightMoveRefusal = state == SpaceMoverState::refusing ? kMoveRefused : 0;
    m.legacyMoveWorks = state != SpaceMoverState::refusing;
}

} // namespace platform
