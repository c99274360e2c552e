// The token names of key-stroke texts ("{CTRL}", "{F5}", "{PAGE UP}" ...)
// with their virtual-key codes.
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

}  // namespace corv
