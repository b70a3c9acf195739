#pragma once

#include <cstdint>

/// The virtual key codes of the keys the toolkit and the input simulator handle by position (the
/// ANSI keyboard's codes, as key events carry them in `NSEvent::keyCode`). Pure values.
namespace platform::keyCode {

constexpr std::uint16_t returnKey = 36;
constexpr std::uint16_t tab = 48;
constexpr std::uint16_t space = 49;
constexpr std::uint16_t deleteKey = 51; ///< the Delete (backspace) key
constexpr std::uint16_t escape = 53;
constexpr std::uint16_t enter = 76; ///< the keypad's Enter
constexpr std::uint16_t forwardDelete = 117; ///< Delete forward (fn-Delete on a laptop)
constexpr std::uint16_t leftArrow = 123;
constexpr std::uint16_t rightArrow = 124;
constexpr std::uint16_t downArrow = 125;
constexpr std::uint16_t upArrow = 126;

} // namespace platform::keyCode
