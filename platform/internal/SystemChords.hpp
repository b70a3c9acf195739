#pragma once

#include <cstdint>

namespace platform::input_detail {

/// The window server's part of a key-down: the reserved chords that switch Desktops (entries of the
/// one table of system chords, `SimInput::setSymbolicHotKeys`, with an action). For a key code and
/// Carbon modifiers that match an enabled such entry (control, option, shift and command equal; the
/// function bit only when the entry has it), it acts on the display under the pointer (where the
/// window server keeps it, `keepOnDisplays`) and answers true, the key taken:
/// - "Move left a Space" / "Move right a Space": the Desktop before or after the active one (none
///   past the first or the last; the key is taken all the same);
/// - "Switch to Desktop N": Desktop N, when the display has one; else false, nothing changed, and
///   the key goes on as any other.
/// A Desktop that changes is a person's switch (`DesktopModel::switchSpace`: journalled, the
/// workspace's active-Space notification posted), and the focus follows it: unless a window of the
/// frontmost application still shows (one of the normal layer, not on all Spaces), the application
/// of the topmost such window of the new Desktop comes to the front (the program's own windows
/// are the UI toolkit's and bring nothing forward). False, changing nothing, for every other chord
/// and without displays.
///
/// The keyboard (`SimInput::keyDown`), System Events' "key code N using {control down}" and a
/// key-down posted to the HID tap (`CGEventPost`) take this one step. Main thread (reads the input
/// state); logs nothing.
bool windowServerTakesChord(std::uint16_t keyCode, std::uint32_t carbonModifiers);

/// Whether `windowServerTakesChord` would take this chord now (the key goes no further), changing
/// nothing. Main thread; logs nothing.
bool windowServerWouldTakeChord(std::uint16_t keyCode, std::uint32_t carbonModifiers);

} // namespace platform::input_detail
