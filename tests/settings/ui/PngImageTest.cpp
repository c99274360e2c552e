/*
 * Checks loading PNG pictures by resource id, through LoadPngResource into a GDI+ bitmap and
 * LoadPngImage into a BitmapImage, which report the same result codes. The cases cover sizes,
 * failures that must leave the target empty, and pixel values. The last case also blends a loaded
 * picture onto a white bitmap and reads the result back.
 */
#include <gtest/gtest.h>

#include "settings/ui/BitmapImage.h"
#include "settings/ui/GdiObject.h"
#include "settings/ui/skin/PngResource.h"

using namespace corv::ui;

TEST(PngResource, LoadsPresentPicturesAtTheirSize) {
  const struct {
    UINT id;
    UINT width, height;
  } pictures[] = {{189, 756, 569}, {188, 606, 533}, {190, 162, 54}, {162, 26, 26}, {164, 26, 26},
                  {157, 36, 36}, {1310, 36, 36}, {173, 148, 26}};
  for (const auto& p : pictures) {
    std::unique_ptr<Gdiplus::Bitmap> image;
    // A failed load has to end the test here, because the next lines dereference the pointer.
    ASSERT_EQ(LoadPngResource(p.id, image), kPngLoaded) << p.id;
    EXPECT_EQ(image->GetWidth(), p.width) << p.id;
    EXPECT_EQ(image->GetHeight(), p.height) << p.id;
  }
}

TEST(PngResource, MissingAndDamagedPicturesAreFailures) {
  std::unique_ptr<Gdiplus::Bitmap> image;
  EXPECT_EQ(LoadPngResource(59999, image), kPngMissing);
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(LoadPngResource(60004, image), kPngUndecodable);
  EXPECT_EQ(image, nullptr);

  BitmapImage bitmap;
  // A picture must be loaded first, or the IsNull check after the failed load would pass without
  // showing any release.
  ASSERT_EQ(LoadPngImage(bitmap, 60002), kPngLoaded);
  EXPECT_EQ(LoadPngImage(bitmap, 59999), kPngMissing);
  EXPECT_TRUE(bitmap.IsNull());  // the old picture is released first
  EXPECT_EQ(LoadPngImage(bitmap, 60004), kPngUndecodable);
  EXPECT_TRUE(bitmap.IsNull());
}

TEST(PngResource, ImagesArePremultipliedOnceAndBlendRight) {
  BitmapImage image;
  ASSERT_EQ(LoadPngImage(image, 60001), kPngLoaded);
  ASSERT_EQ(image.Width(), 2);
  EXPECT_TRUE(image.IsPremultiplied());
  // (50, 100, 200) at alpha 128: 25, 50, 100.
  EXPECT_EQ(image.PixelAt(0, 0), 0x80193264u);
  EXPECT_EQ(image.PixelAt(1, 0), 0u);  // transparent white becomes all zero
  image.Premultiply();                 // a second call changes nothing
  EXPECT_EQ(image.PixelAt(0, 0), 0x80193264u);

  // Over white, a premultiplied blend gives c + (255 - alpha): 25+127, 50+127, 100+127.
  BitmapImage target;
  ASSERT_TRUE(target.Create(2, 1));
  MemoryDC dc(nullptr);
  SelectedObject selected(dc.Get(), target.Handle());
  PatBlt(dc.Get(), 0, 0, 2, 1, WHITENESS);
  ASSERT_TRUE(image.AlphaBlendTo(dc.Get(), 0, 0, 2, 1));
  // GDI may batch its drawing, so it is flushed before the bitmap's pixels are read directly.
  GdiFlush();
  const uint32_t blended = target.PixelAt(0, 0) & 0xFFFFFF;
  EXPECT_NEAR(static_cast<int>((blended >> 16) & 0xFF), 152, 1);
  EXPECT_NEAR(static_cast<int>((blended >> 8) & 0xFF), 177, 1);
  EXPECT_NEAR(static_cast<int>(blended & 0xFF), 227, 1);
  // The second source pixel is zero in colour and alpha, so white stays whole: 0 + 255.
  EXPECT_EQ(target.PixelAt(1, 0) & 0xFFFFFF, 0xFFFFFFu);
}
