/*
 * Runs four BGRA pixels through PremultiplyBgra in place and compares every byte, so alpha must
 * come through unchanged while the colours are scaled.
 */
#include "settings/core/Premultiply.h"

#include <gtest/gtest.h>

using namespace corv;

TEST(Premultiply, EachColourIsScaledByItsAlphaWithIntegerDivision) {
  uint8_t pixels[] = {
      255, 128, 1, 255,   // opaque: unchanged
      255, 128, 1, 0,     // transparent: all colours 0
      200, 100, 255, 128, // 200*128/255 = 100, 100*128/255 = 50, 255*128/255 = 128
      3, 2, 1, 254,       // 3*254/255 = 2 (truncated)
  };
  // The count is in pixels, not bytes: 4 for these 16 bytes.
  PremultiplyBgra(pixels, 4);
  const uint8_t expected[] = {255, 128, 1, 255, 0, 0, 0, 0, 100, 50, 128, 128, 2, 1, 0, 254};
  for (size_t i = 0; i < sizeof expected; ++i) EXPECT_EQ(pixels[i], expected[i]) << i;
}
