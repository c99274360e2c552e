/*
 * Fits labels into boxes by choosing a font height and line breaks, and checks the outcome with a
 * made-up font whose widths can be worked out by hand. FitText receives that measuring function as
 * an argument, so no real font or window is needed. The later tests check two parts of the job
 * separately: where a text may be broken, and how small its font may become.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/core/TextFit.h"

namespace corv {
namespace {

// Every unit half as wide as the font is high.
int32_t HalfEm(std::u16string_view text, int32_t fontHeight) {
  // Multiplies before halving, so 9 units at height 17 give 153 / 2 = 76; halving the height first
  // would give 72.
  return static_cast<int32_t>(text.size()) * fontHeight / 2;
}

// The box lists width, height, design font height and smallest font height. The separate
// fontHeight is the result expected.
struct FitCase {
  const char* what;
  std::u16string text;
  TextBox box;
  int32_t fontHeight;
  std::vector<std::u16string> lines;
};

TEST(TextFit, ShrinksOrWrapsWithinTheBox) {
  const FitCase cases[] = {
      {"fits at the design height", u"Pen", {100, 30, 20, 12}, 20, {u"Pen"}},
      {"empty text", u"", {100, 30, 20, 12}, 20, {u""}},
      // 9 units: 9 * 17 / 2 = 76 <= 80; two lines of 17 would need 34.
      {"one long word shrinks", u"Zuordnung", {80, 26, 20, 12}, 17, {u"Zuordnung"}},
      // Two lines at 18 (117 and 72 wide) beat one line at 11.
      {"wraps after the hyphen where the box is high enough", u"Tablett-Einstellungen", {120, 50, 20, 12}, 18,
       {u"Tablett-", u"Einstellungen"}},
      {"the spaces at a break are dropped", u"Réglages de la tablette", {100, 60, 20, 10}, 20,
       {u"Réglages", u"de la", u"tablette"}},
      {"font never taller than a one-line box", u"OK", {100, 14, 20, 8}, 14, {u"OK"}},
      {"CJK breaks between characters", u"数位板设置", {35, 50, 20, 12}, 20, {u"数位板", u"设置"}},
      {"a closing mark stays with its character", u"数位板设置。", {35, 50, 20, 12}, 20,
       {u"数位板", u"设置。"}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TextFit fit = FitText(c.text, c.box, HalfEm);
    EXPECT_TRUE(fit.fits);
    EXPECT_EQ(fit.fontHeight, c.fontHeight);
    EXPECT_EQ(fit.lines, c.lines);
    // Beyond the exact expectations, every line must fit the width and all lines together the
    // height.
    for (const std::u16string& line : fit.lines) EXPECT_LE(HalfEm(line, fit.fontHeight), c.box.width);
    EXPECT_LE(static_cast<int32_t>(fit.lines.size()) * fit.fontHeight, c.box.height);
  }
}

TEST(TextFit, TooLongEvenAtTheSmallestHeightIsMarkedNotCut) {
  // "Einstellungen" alone needs 13 * 12 / 2 = 78 pixels at the smallest height.
  const TextFit fit = FitText(u"Tablett-Einstellungen", {70, 60, 20, 12}, HalfEm);
  EXPECT_FALSE(fit.fits);
  EXPECT_EQ(fit.fontHeight, 12);
  // When nothing fits, the whole text comes back on one unbroken line at the smallest height, and
  // the caller learns of it only through the fits flag.
  EXPECT_EQ(fit.lines, std::vector<std::u16string>{u"Tablett-Einstellungen"});

  const TextFit unplaced = FitText(u"Pen", {0, 0, 20, 12}, HalfEm);
  EXPECT_FALSE(unplaced.fits);
}

// Joined together, the pieces give the text back unchanged, because spaces stay at the end of the
// piece before them. A hyphen allows a break only after a word, an opening bracket stays with what
// follows it, and empty text has no pieces.
TEST(TextFit, BreakOpportunities) {
  const struct {
    std::u16string text;
    std::vector<std::u16string_view> pieces;
  } cases[] = {
      {u"Mouse  speed x", {u"Mouse  ", u"speed ", u"x"}},
      {u"Tablett-Einstellungen", {u"Tablett-", u"Einstellungen"}},
      {u"-5 to 5", {u"-5 ", u"to ", u"5"}},  // a leading minus is no hyphen
      {u"a - b", {u"a ", u"- ", u"b"}},
      {u"键盘(Ctrl)", {u"键", u"盘", u"(Ctrl)"}},
      {u"タブレット設定", {u"タ", u"ブ", u"レ", u"ッ", u"ト", u"設", u"定"}},
      {u"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BreakPieces(c.text), c.pieces) << std::string(c.text.begin(), c.text.end());
  }
}

// The minimum is held at 8 for a design height of 12 but does not exceed a smaller design height,
// so 6 stays 6. Height 0 still gives 1, so the result is usable as a font height.
TEST(TextFit, MinimumFontHeight) {
  EXPECT_EQ(MinimumFontHeight(24), 14);
  EXPECT_EQ(MinimumFontHeight(12), 8);
  EXPECT_EQ(MinimumFontHeight(6), 6);
  EXPECT_EQ(MinimumFontHeight(0), 1);
}

}  // namespace
}  // namespace corv
