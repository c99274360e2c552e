// The token names of key-stroke texts ("{CTRL}", "{F5}", "{PAGE UP}" ...)
// with their virtual-key codes: what the service plays and what the
// settings application's key-stroke dialogs record.
#pragma once

#include <cstdint>
#include <string_view>

namespace corv {

enum class KeyTokenKind : uint8_t { Plain, Modifier, Arrow };

struct KeyToken {
  std::u16string_view Name;
  uint16_t VirtualKey;
  KeyTokenKind Kind;
  bool KeyStrokeOnly;  // accepted by the press/release player, not by the dial player
};

// Finds a token by its exact name (same case, whole name). withKeyStrokeOnly
// admits the names that only the press/release player knows.
const KeyToken* FindKeyToken(std::u16string_view name, bool withKeyStrokeOnly);

// The token that a key pressed in a key-stroke dialog writes: the keys named
// in the table that are neither modifiers (the dialog adds those from its
// menu) nor names only the press/release player knows; null for any other key.
const KeyToken* FindCapturedKeyToken(uint16_t virtualKey);

}  // namespace corv
