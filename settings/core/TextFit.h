// Fitting a text into the box a control gives it. Translations differ in
// length by a factor of three, and the boxes are fixed by the design, so a
// text that does not fit at the design font height is laid out smaller, or on
// two or more lines where the box is high enough; it is never cut inside a
// word without a mark.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corv {

struct TextBox {
  int32_t width = 0;           // pixels
  int32_t height = 0;          // pixels
  int32_t designHeight = 0;    // font height the design asks for, pixels
  int32_t minimumHeight = 0;   // the smallest font height still allowed
};

struct TextFit {
  int32_t fontHeight = 0;
  // The lines to draw, top to bottom, without the spaces at a break.
  std::vector<std::u16string> lines;
  // False when even the smallest height does not fit: lines then holds the
  // whole text, which is drawn with an end mark (an ellipsis).
  bool fits = true;
};

// Width in pixels of a text drawn at a font height.
using TextWidth = std::function<int32_t(std::u16string_view text, int32_t fontHeight)>;

// The smallest font height for a design height: 60 % of it, never below 8
// pixels (nor above the design height).
int32_t MinimumFontHeight(int32_t designHeight);

// Tries each font height from the design height down to the minimum: the
// text on one line, then (when the box holds two lines or more) broken
// between words, after a hyphen or between CJK characters. A line is as high
// as its font. The first layout that fits wins.
TextFit FitText(std::u16string_view text, const TextBox& box, const TextWidth& measure);

// The text split at its break opportunities: each piece ends where a line may
// end (after a run of spaces, after a hyphen, or before a CJK character).
std::vector<std::u16string_view> BreakPieces(std::u16string_view text);

}  // namespace corv
