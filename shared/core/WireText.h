// UTF-16 text fields of the wire records: fixed width, NUL-terminated inside
// the field. Fields sit inside packed records, so they are reached through
// untyped pointers and copied unit by unit, never through char16_t pointers.
#pragma once

#include <cstddef>
#include <string>

namespace corv {

// The text of a field: up to its first NUL, at most `units` units.
std::u16string ReadWireText(const void* field, size_t units);

// Writes `text` cut to `units` - 1 units, a NUL, and zeros to the field's end.
void WriteWireText(void* field, size_t units, const std::u16string& text);

}  // namespace corv
