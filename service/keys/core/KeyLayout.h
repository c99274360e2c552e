// The keyboard layout as the key functions see it: which key and shift state
// types a character.
#pragma once

#include <cstdint>

namespace corv {

// Shift-state bits of a layout lookup, also the modifier bits of
// SendKeyWithModifiers.
inline constexpr uint8_t kShiftBit = 1;
inline constexpr uint8_t kCtrlBit = 2;
inline constexpr uint8_t kAltBit = 4;

inline constexpr uint16_t VK_SHIFT_KEY = 16;
inline constexpr uint16_t VK_CONTROL_KEY = 17;
inline constexpr uint16_t VK_ALT_KEY = 18;
inline constexpr uint16_t VK_KEYPAD_PLUS = 107;
inline constexpr uint16_t VK_KEYPAD_MINUS = 109;
inline constexpr uint16_t VK_MAIN_PLUS = 187;
inline constexpr uint16_t VK_MAIN_MINUS = 189;

class KeyLayout {
 public:
  virtual ~KeyLayout() = default;
  // The platform's translation of a character on the current layout: low byte
  // the virtual-key code, high byte the shift state; -1 when the layout
  // cannot type the character.
  virtual int16_t Scan(char16_t c) const = 0;
};

struct LayoutKey {
  uint16_t VirtualKey = 0;
  uint8_t ShiftState = 0;  // kShiftBit | kCtrlBit | kAltBit
};

// The layout lookup of the key-stroke texts: "+" and "-" are always the
// numeric-keypad keys, whatever the layout. False when the layout cannot type c.
bool LookupKey(const KeyLayout& layout, char16_t c, LayoutKey* key);

// The layout's own key for a character, without the keypad rule.
bool LookupLayoutKey(const KeyLayout& layout, char16_t c, LayoutKey* key);

}  // namespace corv
