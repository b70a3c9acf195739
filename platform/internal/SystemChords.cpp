#include "platform/internal/SystemChords.hpp"

#include "platform/internal/DesktopModel.hpp"
#include "platform/internal/DesktopState.hpp"
#include "platform/internal/InputState.hpp"

#include <algorithm>
#include <optional>

namespace platform::input_detail {

namespace {

using desktop_detail::DesktopModel;
using desktop_detail::DisplayRecord;
using desktop_detail::WindowRecord;
using SystemAction = SimInput::SystemAction;

/// The enabled entry of the system chords that switches Desktops on this chord; none for others.
std::optional<SimInput::SymbolicHotKey> switchingEntry(std::uint16_t keyCode, std::uint32_t carbonModifiers) {
    for (const auto& key : state().symbolic) {
        if (!key.enabled || key.action == SystemAction::none || key.keyCode != keyCode) continue;
        if (hotKeyMatches(static_cast<std::uint32_t>(key.modifiers), carbonModifiers & kChordBits))
            return key;
    }
    return std::nullopt;
}

/// The display whose frame (edges included) holds the pointer where the window server keeps it.
DisplayRecord* displayUnderPointer(DesktopModel& m) {
    const CGPoint p = keepOnDisplays(state().pointer);
    for (auto& d : m.displays) {
        const CGRect& f = d.spec.frame;
        if (p.x >= f.minX() && p.x <= f.maxX() && p.y >= f.minY() && p.y <= f.maxY()) return &d;
    }
    return nullptr;
}

/// The Space the entry makes active on `d`; none when it leaves the display as it is.
std::optional<std::uint64_t> targetSpace(const DisplayRecord& d, const SimInput::SymbolicHotKey& key) {
    const auto active = std::find(d.spaces.begin(), d.spaces.end(), d.activeSpace);
    if (active == d.spaces.end()) return std::nullopt;
    switch (key.action) {
    case SystemAction::previousSpace:
        if (active == d.spaces.begin()) return std::nullopt;
        return *(active - 1);
    case SystemAction::nextSpace:
        if (active + 1 == d.spaces.end()) return std::nullopt;
        return *(active + 1);
    case SystemAction::desktop:
        if (key.desktop < 1 || std::size_t(key.desktop) > d.spaces.size()) return std::nullopt;
        return d.spaces[static_cast<std::size_t>(key.desktop) - 1];
    case SystemAction::none:
        break;
    }
    return std::nullopt;
}

/// A window that counts for the focus: shown, of the normal layer, not on every Space.
bool holdsFocus(const DesktopModel& m, const WindowRecord& w) {
    return m.onScreen(w) && w.spec.layer == 0 && !w.spec.onAllSpaces;
}

/// After a person's switch to `space`: the frontmost application keeps the front while a window of
/// it still shows; else the application of the topmost window of the new Desktop comes forward.
void focusFollows(DesktopModel& m, std::uint64_t space) {
    for (auto n : m.zOrder) {
        const WindowRecord& w = m.windows.at(n);
        if (w.pid == m.frontPid && holdsFocus(m, w)) return;
    }
    for (auto n : m.zOrder) {
        const WindowRecord& w = m.windows.at(n);
        if (!w.own && w.space == space && holdsFocus(m, w)) {
            m.makeFrontmost(w.pid, false);
            return;
        }
    }
}

/// The entry that takes the chord and the display it acts on; none when the window server lets the
/// chord go on (no such entry, no display under the pointer, or no such Desktop there).
std::optional<std::pair<SimInput::SymbolicHotKey, DisplayRecord*>> takenBy(DesktopModel& m, std::uint16_t keyCode,
                                                                          std::uint32_t carbonModifiers) {
    const auto key = switchingEntry(keyCode, carbonModifiers);
    if (!key) return std::nullopt;
    DisplayRecord* d = displayUnderPointer(m);
    if (!d) return std::nullopt;
    if (key->action == SystemAction::desktop &&
        (key->desktop < 1 || std::size_t(key->desktop) > d->spaces.size()))
        return std::nullopt;
    return std::pair{*key, d};
}

} // namespace

bool windowServerWouldTakeChord(std::uint16_t keyCode, std::uint32_t carbonModifiers) {
    auto holder = desktop_detail::currentModel();
    DesktopModel::Txn txn(*holder);
    return takenBy(*holder, keyCode, carbonModifiers).has_value();
}

bool windowServerTakesChord(std::uint16_t keyCode, std::uint32_t carbonModifiers) {
    auto holder = desktop_detail::currentModel();
    DesktopModel& m = *holder;
    DesktopModel::Txn txn(m);
    const auto taken = takenBy(m, keyCode, carbonModifiers);
    if (!taken) return false;
    const auto& [key, d] = *taken;
    const auto space = targetSpace(*d, key);
    if (!space || *space == d->activeSpace) return true;
    m.switchSpace(*d, *space);
    focusFollows(m, *space);
    return true;
}

} // namespace platform::input_detail
