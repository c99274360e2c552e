/*
 * Unpacks the layout's combined scan value into key and shift state, with plus and minus answered
 * before the layout is asked.
 */
#include "service/keys/core/KeyLayout.h"

namespace corv {

bool LookupLayoutKey(const KeyLayout& layout, char16_t c, LayoutKey* key) {
  const int16_t scanned = layout.Scan(c);
  // Tested before unpacking, since -1 has every bit set and would read as key 0xFF with Shift,
  // Ctrl and Alt.
  if (scanned == -1) return false;
  const uint16_t bits = static_cast<uint16_t>(scanned);
  key->VirtualKey = bits & 0xFF;
  // Only Shift, Ctrl and Alt are ever pressed for a character.
  key->ShiftState = static_cast<uint8_t>((bits >> 8) & (kShiftBit | kCtrlBit | kAltBit));
  return true;
}

bool LookupKey(const KeyLayout& layout, char16_t c, LayoutKey* key) {
  if (c == u'+') {
    *key = {VK_KEYPAD_PLUS, 0};
    return true;
  }
  if (c == u'-') {
    *key = {VK_KEYPAD_MINUS, 0};
    return true;
  }
  return LookupLayoutKey(layout, c, key);
}

}  // namespace corv
