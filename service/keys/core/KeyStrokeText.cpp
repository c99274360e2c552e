/*
 * Divides a key-stroke text at its first "&" and reads one part into key elements. Ranges are
 * half-open index pairs into the full text, so the scanner needs the text and the range together.
 */
#include "service/keys/core/KeyStrokeText.h"

namespace corv {

size_t FindSplit(std::u16string_view text) {
  const size_t k = text.find(u'&');
  return k == std::u16string_view::npos ? kNoSplit : k;
}

TextRange FirstPart(std::u16string_view text) {
  const size_t k = FindSplit(text);
  return {0, k == kNoSplit ? 0 : k};
}

TextRange SecondPart(std::u16string_view text) {
  const size_t k = FindSplit(text);
  // In "ab&c" the split is 2, giving 3 to 4; in "ab&" the range is 3 to 3 and so empty.
  return {k == kNoSplit ? 0 : k + 1, text.size()};
}

size_t ScanKeyElements(std::u16string_view text, TextRange range, bool withKeyStrokeOnly,
                       const KeyLayout& layout, KeyElement* out, size_t capacity) {
  size_t end = range.End < text.size() ? range.End : text.size();
  size_t count = 0;
  size_t i = range.Begin;
  while (i < end && count < capacity) {
    const char16_t c = text[i];
    if (c == u'{') {
      // The search may run past the part's end, but a name that spans the "&" matches no token, so
      // only the brace is dropped.
      const size_t j = text.find(u'}', i + 1);
      if (j != std::u16string_view::npos) {
        const KeyToken* token = FindKeyToken(text.substr(i + 1, j - i - 1), withKeyStrokeOnly);
        if (token) {
          KeyElement& e = out[count++];
          e.VirtualKey = token->VirtualKey;
          e.ShiftState = 0;
          e.Kind = token->Kind;
          e.IsToken = true;
          i = j + 1;
        } else {
          ++i;  // the brace alone is dropped; the name is typed
        }
        continue;
      }
    }
    LayoutKey key;
    if (LookupKey(layout, c, &key)) {
      KeyElement& e = out[count++];
      e.VirtualKey = key.VirtualKey;
      e.ShiftState = key.ShiftState;
      e.Kind = KeyTokenKind::Plain;
      e.IsToken = false;
    }
    ++i;
  }
  return count;
}

}  // namespace corv
