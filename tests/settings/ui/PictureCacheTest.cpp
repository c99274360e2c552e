#include <gtest/gtest.h>

#include <cstring>

#include "settings/core/PictureScale.h"
#include "settings/ui/BitmapImage.h"
#include "settings/ui/skin/PictureCache.h"
#include "settings/ui/skin/PngResource.h"

using namespace corv;
using namespace corv::ui;

namespace {

// Pictures of the program that no other test of this executable asks for, so
// that the cache holds none of them before this test.
constexpr UINT kDevicePicture = 233;
constexpr UINT kPenBackground = 298;
constexpr UINT kOtherPenBackground = 193;

bool SamePixels(const BitmapImage& a, const BitmapImage& b) {
  GdiFlush();
  return a.Width() == b.Width() && a.Height() == b.Height() && a.IsPremultiplied() == b.IsPremultiplied() &&
         std::memcmp(a.Bits(), b.Bits(), static_cast<size_t>(a.Width()) * a.Height() * 4) == 0;
}

// The picture decoded and stretched here, without the cache.
bool MakeHere(UINT id, int32_t width, int32_t height, BitmapImage& stretched) {
  BitmapImage decoded;
  if (DecodePngImage(decoded, id) != kPngLoaded || !stretched.Create(width, height)) return false;
  GdiFlush();
  if (!ScalePicture(decoded.Bits(), decoded.Width(), decoded.Height(), stretched.Bits(), width, height)) return false;
  stretched.MarkPremultiplied();
  return true;
}

}  // namespace

// What the picture thread makes ahead is what a request makes itself, taken
// whether the thread is done, busy with it or has not come to it; once the
// thread is ended every request still gets its picture.
TEST(PictureCache, PicturesMadeAheadAreThoseMadeOnRequestAndRequestsOutliveTheThread) {
  MakeAhead({{kDevicePicture}, {kPenBackground, 401, 333}, {kDevicePicture, 146, 72}});
  BitmapImage device;
  ASSERT_EQ(DecodePngImage(device, kDevicePicture), kPngLoaded);
  BitmapImage background, small;
  ASSERT_TRUE(MakeHere(kPenBackground, 401, 333, background));
  ASSERT_TRUE(MakeHere(kDevicePicture, 146, 72, small));

  const auto madeDevice = CachedPicture(kDevicePicture);
  ASSERT_NE(madeDevice, nullptr);
  EXPECT_TRUE(SamePixels(*madeDevice, device));
  const auto madeBackground = RenderedPicture(kPenBackground, 401, 333);
  ASSERT_NE(madeBackground, nullptr);
  EXPECT_TRUE(SamePixels(*madeBackground, background));
  const auto madeSmall = RenderedPicture(kDevicePicture, 146, 72);
  ASSERT_NE(madeSmall, nullptr);
  EXPECT_TRUE(SamePixels(*madeSmall, small));
  // A size nobody asked for ahead is made on request.
  const auto other = RenderedPicture(kPenBackground, 200, 150);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->Width(), 200);

  StopMakingAhead();
  MakeAhead({{kOtherPenBackground, 300, 267}});  // the thread is gone: made on request
  BitmapImage late;
  ASSERT_TRUE(MakeHere(kOtherPenBackground, 300, 267, late));
  const auto madeLate = RenderedPicture(kOtherPenBackground, 300, 267);
  ASSERT_NE(madeLate, nullptr);
  EXPECT_TRUE(SamePixels(*madeLate, late));
  // A resource that is no picture stays missing.
  EXPECT_EQ(RenderedPicture(60004, 10, 10), nullptr);
}
