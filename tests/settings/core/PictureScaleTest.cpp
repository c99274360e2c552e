#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "settings/core/PictureScale.h"

namespace corv {
namespace {

using Pixels = std::vector<uint8_t>;

Pixels Scaled(const Pixels& source, int32_t width, int32_t height, int32_t toWidth, int32_t toHeight) {
  Pixels target(static_cast<size_t>(toWidth) * toHeight * 4, 0xAB);
  EXPECT_TRUE(ScalePicture(source.data(), width, height, target.data(), toWidth, toHeight));
  return target;
}

Pixels Grey(uint8_t level, uint8_t alpha) { return {level, level, level, alpha}; }

Pixels Row(std::initializer_list<Pixels> pixels) {
  Pixels row;
  for (const Pixels& p : pixels) row.insert(row.end(), p.begin(), p.end());
  return row;
}

TEST(PictureScale, SameSizeIsACopyAndAnEvenColourStaysEven) {
  const Pixels picture = Row({{10, 20, 30, 255}, {40, 50, 60, 200}, {1, 2, 3, 4}, {0, 0, 0, 0}});
  EXPECT_EQ(Scaled(picture, 2, 2, 2, 2), picture);

  Pixels even;
  for (int i = 0; i < 6; ++i) even.insert(even.end(), {7, 80, 160, 255});
  const Pixels grown = Scaled(even, 3, 2, 7, 5);
  for (size_t i = 0; i < grown.size(); i += 4) {
    EXPECT_EQ(Pixels(grown.begin() + i, grown.begin() + i + 4), (Pixels{7, 80, 160, 255})) << i / 4;
  }
}

TEST(PictureScale, GrowingInterpolatesAndShrinkingAverages) {
  // 0 and 200 stretched to four pixels: the ends keep their values, the
  // middle ones lie between.
  const Pixels grown = Scaled(Row({Grey(0, 255), Grey(200, 255)}), 2, 1, 4, 1);
  EXPECT_EQ(grown[0], 0);
  EXPECT_EQ(grown[4], 50);
  EXPECT_EQ(grown[8], 150);
  EXPECT_EQ(grown[12], 200);

  // A one-pixel line halved in size still shows, at half strength.
  const Pixels shrunk = Scaled(Row({Grey(0, 255), Grey(0, 255), Grey(200, 255), Grey(0, 255)}), 4, 1, 2, 1);
  EXPECT_GT(shrunk[4], 40);
  EXPECT_LT(shrunk[4], 160);
  EXPECT_EQ(shrunk[7], 255);
}

TEST(PictureScale, TransparentCornersStayTransparentAndColoursStayPremultiplied) {
  // A transparent pixel beside an opaque one: the blend between them is
  // partly transparent with its colour never above its alpha.
  const Pixels picture = Row({Grey(0, 0), Grey(255, 255)});
  const Pixels grown = Scaled(picture, 2, 1, 5, 1);
  EXPECT_EQ(Pixels(grown.begin(), grown.begin() + 4), Grey(0, 0));
  for (size_t i = 0; i < grown.size(); i += 4) EXPECT_LE(grown[i], grown[i + 3]) << i / 4;

  // One pixel to many, and many to one.
  EXPECT_EQ(Scaled(Grey(90, 180), 1, 1, 3, 2), Row({Grey(90, 180), Grey(90, 180), Grey(90, 180), Grey(90, 180),
                                                    Grey(90, 180), Grey(90, 180)}));
  EXPECT_EQ(Scaled(Row({Grey(100, 255), Grey(100, 255), Grey(100, 255)}), 3, 1, 1, 1), Grey(100, 255));
}

TEST(PictureScale, RefusesSizesItCannotHold) {
  Pixels pixel = Grey(1, 1);
  Pixels target(4, 9);
  EXPECT_FALSE(ScalePicture(pixel.data(), 0, 1, target.data(), 1, 1));
  EXPECT_FALSE(ScalePicture(pixel.data(), 1, 1, target.data(), 1, -1));
  EXPECT_FALSE(ScalePicture(pixel.data(), 1, 1, target.data(), 20000, 1));
  EXPECT_FALSE(ScalePicture(nullptr, 1, 1, target.data(), 1, 1));
  EXPECT_EQ(target, Pixels(4, 9));
}

}  // namespace
}  // namespace corv
