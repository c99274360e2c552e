/*
 * Moves UTF-16 text between strings and fixed-width record fields by memcpy, because a packed
 * field may lie at an address that is not aligned for char16_t.
 */
#include "shared/core/WireText.h"

#include <cstring>

namespace corv {

std::u16string ReadWireText(const void* field, size_t units) {
  const auto* bytes = static_cast<const unsigned char*>(field);
  std::u16string text;
  for (size_t i = 0; i < units; ++i) {
    char16_t unit;
    std::memcpy(&unit, bytes + i * sizeof(char16_t), sizeof(unit));
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

void WriteWireText(void* field, size_t units, const std::u16string& text) {
  // Without this, units - 1 below would wrap around to a huge count.
  if (units == 0) return;
  auto* bytes = static_cast<unsigned char*>(field);
  std::memset(bytes, 0, units * sizeof(char16_t));
  // With 130 units and a 200-unit text, 129 are copied and the zeroed last unit ends the text.
  size_t count = text.size() < units - 1 ? text.size() : units - 1;
  std::memcpy(bytes, text.data(), count * sizeof(char16_t));
}

}  // namespace corv
