/*
 * Finds the largest font height, going down pixel by pixel, at which a text fits its box. FitText
 * splits the text into pieces once, since break places do not depend on the font, then at each
 * height tries a single line before the greedy wrap. Pieces are views into the caller's text, so
 * that text must outlive them; the finished lines are copies.
 */
#include "settings/core/TextFit.h"

#include <algorithm>

namespace corv {

namespace {

// Tests single UTF-16 units; surrogates lie outside these ranges, so a character stored as a pair
// does not count as CJK here.
bool IsCjk(char16_t c) {
  return (c >= 0x1100 && c <= 0x11FF) ||   // Hangul jamo
         (c >= 0x2E80 && c <= 0x9FFF) ||   // radicals, CJK punctuation, kana, ideographs
         (c >= 0xAC00 && c <= 0xD7AF) ||   // Hangul syllables
         (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
         (c >= 0xFF00 && c <= 0xFFEF);     // full-width forms
}

// Closing marks that never start a line, opening marks that never end one.
bool NeverStartsLine(char16_t c) {
  return std::u16string_view(u"\u3001\u3002\uFF0C\uFF0E\uFF1A\uFF1B\uFF01\uFF1F\uFF09\u300D\u300F\u3011"
                             u"\u30FC\u30FB\u3009\u300B)]},.:;!?")
             .find(c) != std::u16string_view::npos;
}

bool NeverEndsLine(char16_t c) {
  return std::u16string_view(u"\uFF08\u300C\u300E\u3010\u3008\u300A([{").find(c) != std::u16string_view::npos;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// May a line end between text[i] and text[i + 1]?
bool CanBreakAfter(std::u16string_view text, size_t i) {
  // Reads text[i + 1], so i must not be the last index; the loop in BreakPieces ensures that.
  const char16_t here = text[i];
  const char16_t next = text[i + 1];
  // In a run of spaces only the last one allows a break: "a", two spaces, "b" splits before "b". A
  // surrogate pair is never split.
  if (IsHighSurrogate(here) || next == u' ') return false;
  // Decided before the mark rules, which therefore bind only where no space stands between.
  if (here == u' ') return true;
  if (NeverStartsLine(next) || NeverEndsLine(here)) return false;
  // A hyphen inside a word, as in "Tablett-Einstellungen".
  if (here == u'-') return i > 0 && text[i - 1] != u' ' && text[i - 1] != u'-' && next != u'-';
  return IsCjk(here) || IsCjk(next);
}

std::u16string_view TrimRight(std::u16string_view text) {
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  return text;
}

// Greedy: as many pieces on each line as fit. Empty when a piece alone is
// wider than the box.
std::vector<std::u16string> Wrap(std::u16string_view text, const std::vector<std::u16string_view>& pieces,
                                 int32_t width, int32_t fontHeight, const TextWidth& measure) {
  std::vector<std::u16string> lines;
  size_t lineStart = 0;  // offset of the line's first piece in text
  size_t lineEnd = 0;    // offset after its last piece
  for (const std::u16string_view piece : pieces) {
    // The pointer difference is an offset only because each piece is a view into this same text.
    const size_t pieceStart = static_cast<size_t>(piece.data() - text.data());
    const size_t pieceEnd = pieceStart + piece.size();
    // Measures the joined line without its trailing spaces, so a space at the break cannot push a
    // word to the next line.
    if (lineEnd > lineStart &&
        measure(TrimRight(text.substr(lineStart, pieceEnd - lineStart)), fontHeight) <= width) {
      lineEnd = pieceEnd;
      continue;
    }
    if (lineEnd > lineStart) lines.emplace_back(TrimRight(text.substr(lineStart, lineEnd - lineStart)));
    // One piece that is too wide rejects the whole layout, including lines already built, and
    // FitText goes on to a smaller height.
    if (measure(TrimRight(piece), fontHeight) > width) return {};
    lineStart = pieceStart;
    lineEnd = pieceEnd;
  }
  if (lineEnd > lineStart) lines.emplace_back(TrimRight(text.substr(lineStart, lineEnd - lineStart)));
  return lines;
}

}  // namespace

int32_t MinimumFontHeight(int32_t designHeight) {
  if (designHeight <= 8) return std::max<int32_t>(designHeight, 1);
  // Height 20 gives 12; height 12 gives 7, which is raised to 8.
  return std::max<int32_t>(8, designHeight * 6 / 10);
}

std::vector<std::u16string_view> BreakPieces(std::u16string_view text) {
  std::vector<std::u16string_view> pieces;
  size_t start = 0;
  // Written as i + 1 < size because size() - 1 would wrap around for an empty text.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (!CanBreakAfter(text, i)) continue;
    pieces.push_back(text.substr(start, i + 1 - start));
    start = i + 1;
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

TextFit FitText(std::u16string_view text, const TextBox& box, const TextWidth& measure) {
  const int32_t design = std::max<int32_t>(box.designHeight, 1);
  // design is at least 1, so the clamp's limits are in order and the loop below runs at least
  // once.
  const int32_t minimum = std::clamp<int32_t>(box.minimumHeight, 1, design);
  if (box.width <= 0 || box.height <= 0) return TextFit{minimum, {std::u16string(text)}, false};

  const std::vector<std::u16string_view> pieces = BreakPieces(text);
  for (int32_t height = design; height >= minimum; --height) {
    if (height <= box.height && measure(text, height) <= box.width) {
      return TextFit{height, {std::u16string(text)}, true};
    }
    // Wrapping needs two pieces and room for two lines: a box 30 high skips font height 16 and
    // tries 15.
    if (pieces.size() < 2 || box.height < 2 * height) continue;
    std::vector<std::u16string> lines = Wrap(text, pieces, box.width, height, measure);
    // An empty result means a piece was too wide. Three lines at 14 need 42 and fail in a box 40
    // high; at 13 they need 39 and fit.
    if (!lines.empty() && static_cast<int64_t>(lines.size()) * height <= box.height) {
      return TextFit{height, std::move(lines), true};
    }
  }
  return TextFit{minimum, {std::u16string(text)}, false};
}

}  // namespace corv
