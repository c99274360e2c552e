/*
 * Checks how lengths, fonts and child rectangles laid out for a 1440 by 900 design screen are
 * scaled to another size. Lengths use the ratio of their own axis, fonts the smaller of both, and
 * results are truncated to whole pixels.
 */
#include "settings/core/DesignScale.h"

#include <gtest/gtest.h>

using namespace corv;

TEST(DesignScale, DesignScreenKeepsEveryLength) {
  const ScreenSize design{1440, 900};
  EXPECT_EQ(ScaleDesignX(756, design), 756);
  EXPECT_EQ(ScaleDesignY(569, design), 569);
  EXPECT_FLOAT_EQ(FontScale(design), 1.0f);
  EXPECT_EQ(ScaledFontHeight(16.4f, design), 16);
}

TEST(DesignScale, DoubleScreenDoublesEverything) {
  const ScreenSize big{2880, 1800};
  EXPECT_EQ(ScaleDesignX(756, big), 1512);
  EXPECT_EQ(ScaleDesignY(569, big), 1138);
  EXPECT_EQ(ScaledFontHeight(20.0f, big), 40);
}

TEST(DesignScale, FullHdFontsUseTheSmallerRatio) {
  // The ratios are 1920 / 1440 = 1.333 and 1080 / 900 = 1.2, so a font of 16 becomes 19.2, cut to
  // 19.
  const ScreenSize hd{1920, 1080};
  EXPECT_FLOAT_EQ(FontScale(hd), 1.2f);
  EXPECT_EQ(ScaledFontHeight(16.0f, hd), 19);  // MediumFont
  EXPECT_EQ(ScaledFontHeight(20.0f, hd), 24);  // LargeFont
  // Integer rule truncates the quotient: 1920 * 66 / 1440 = 88.
  EXPECT_EQ(ScaleDesignX(66, hd), 88);
  EXPECT_EQ(ScaleDesignX(757, hd), 1009);  // 1009.33
  EXPECT_EQ(ScaleDesignY(570, hd), 684);
  EXPECT_EQ(ScaleDesignXFloat(148, hd), 197);  // 197.33
}

TEST(DesignScale, ChildKeepsItsProportionsEdgeByEdge) {
  // Both axes grow by 1.5; the bottom edge 45 becomes 67.5 and is cut to 67.
  EXPECT_EQ(ScaleChildRect(Rect{10, 20, 110, 45}, 400, 300, 600, 450), (Rect{15, 30, 165, 67}));
  // Shrinking truncates toward zero, also for negative edges.
  EXPECT_EQ(ScaleChildRect(Rect{-3, -3, 5, 5}, 4, 4, 2, 2), (Rect{-1, -1, 2, 2}));
}

TEST(DesignScale, ZeroReferenceSizeLeavesTheChild) {
  // The reference size is the divisor, so a zero on either axis must return the rectangle
  // unchanged.
  EXPECT_EQ(ScaleChildRect(Rect{1, 2, 3, 4}, 0, 300, 600, 450), (Rect{1, 2, 3, 4}));
  EXPECT_EQ(ScaleChildRect(Rect{1, 2, 3, 4}, 400, 0, 600, 450), (Rect{1, 2, 3, 4}));
}
