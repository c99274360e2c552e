/*
 * Owns one 32-bit DIB section whose pixels are reached directly through bits_ and by GDI through
 * the bitmap handle. Create or CopyFrom makes the image, Premultiply prepares its colours for
 * AlphaBlendTo, and the drawing methods select it into a temporary memory DC. Direct access to
 * existing pixels calls GdiFlush first, because GDI may still hold batched drawing.
 */
#include "settings/ui/BitmapImage.h"

#include "settings/core/Premultiply.h"
#include "settings/ui/GdiObject.h"
#include "shared/core/ByteOrder.h"

namespace corv::ui {

bool BitmapImage::Create(int32_t width, int32_t height) {
  Destroy();
  // The limit bounds the buffer: 16384 x 16384 x 4 is 1073741824 bytes, which still fits a 32-bit
  // size_t.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap_) return false;
  bits_ = static_cast<uint8_t*>(bits);
  width_ = width;
  height_ = height;
  ZeroMemory(bits_, static_cast<size_t>(width) * height * 4);
  return true;
}

bool BitmapImage::CopyFrom(const BitmapImage& other) {
  // Tested before Create, which would destroy the source's pixels when both are one object.
  if (&other == this) return !IsNull();
  if (other.IsNull() || !Create(other.width_, other.height_)) {
    Destroy();
    return false;
  }
  GdiFlush();
  CopyMemory(bits_, other.bits_, static_cast<size_t>(width_) * height_ * 4);
  // Set after Create, whose call to Destroy clears the flag.
  premultiplied_ = other.premultiplied_;
  return true;
}

void BitmapImage::Destroy() {
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = nullptr;
  bits_ = nullptr;
  width_ = height_ = 0;
  premultiplied_ = false;
}

uint32_t BitmapImage::PixelAt(int32_t x, int32_t y) const {
  if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  GdiFlush();
  // Rows follow each other without padding, so in an image 100 wide pixel (3, 2) starts at byte (2
  // * 100 + 3) * 4 = 812.
  const uint8_t* p = bits_ + (static_cast<size_t>(y) * width_ + x) * 4;
  return ReadU32LE(p);  // blue, green, red, alpha bytes: 0xAARRGGBB
}

void BitmapImage::Premultiply() {
  // A second pass would multiply by alpha again and darken translucent pixels.
  if (!bits_ || premultiplied_) return;
  GdiFlush();
  PremultiplyBgra(bits_, static_cast<size_t>(width_) * height_);
  premultiplied_ = true;
}

bool BitmapImage::AlphaBlendTo(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height) const {
  if (!bitmap_ || width <= 0 || height <= 0) return false;
  MemoryDC source(dest);
  if (!source) return false;
  SelectedObject selected(source.Get(), bitmap_);
  // The 255 adds no overall transparency, so only the per-pixel alpha counts.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  return AlphaBlend(dest, x, y, width, height, source.Get(), 0, 0, width_, height_, blend) != FALSE;
}

bool BitmapImage::StretchTo(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height) const {
  if (!bitmap_) return false;
  MemoryDC source(dest);
  if (!source) return false;
  SelectedObject selected(source.Get(), bitmap_);
  // The caller's stretch mode is put back after the copy.
  const int oldMode = SetStretchBltMode(dest, COLORONCOLOR);
  const BOOL ok = StretchBlt(dest, x, y, width, height, source.Get(), 0, 0, width_, height_, SRCCOPY);
  SetStretchBltMode(dest, oldMode);
  return ok != FALSE;
}

bool BitmapImage::CopyTo(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height,
                         int32_t sourceX, int32_t sourceY) const {
  if (!bitmap_) return false;
  MemoryDC source(dest);
  if (!source) return false;
  SelectedObject selected(source.Get(), bitmap_);
  return BitBlt(dest, x, y, width, height, source.Get(), sourceX, sourceY, SRCCOPY) != FALSE;
}

}  // namespace corv::ui
