// Key-stroke texts: typed characters and token names in braces ("{CTRL}c",
// "{PAGE UP}"); the first "&" divides a text into two parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "service/keys/core/KeyLayout.h"
#include "service/keys/core/KeyNames.h"

namespace corv {

// One part of a text plays at most this many keys; further keys are ignored.
inline constexpr size_t kMaxKeysPerPart = 256;

struct KeyElement {
  uint16_t VirtualKey = 0;
  uint8_t ShiftState = 0;  // typed characters only
  KeyTokenKind Kind = KeyTokenKind::Plain;
  bool IsToken = false;
};

struct TextRange {
  size_t Begin = 0;
  size_t End = 0;
};

inline constexpr size_t kNoSplit = static_cast<size_t>(-1);

// Position of the first "&", or kNoSplit.
size_t FindSplit(std::u16string_view text);

// The two parts of a text: before the first "&" and after it. Without "&"
// the first part is empty and the second is the whole text.
TextRange FirstPart(std::u16string_view text);
TextRange SecondPart(std::u16string_view text);

// Reads the elements of text[range) from left to right into out (at most
// capacity; the rest is ignored) and returns how many it wrote. A "{" whose
// name is no token is dropped and the name is read as typed characters; a
// "{" without a "}" after it is typed; a character the layout cannot type is
// skipped.
size_t ScanKeyElements(std::u16string_view text, TextRange range, bool withKeyStrokeOnly,
                       const KeyLayout& layout, KeyElement* out, size_t capacity);

}  // namespace corv
