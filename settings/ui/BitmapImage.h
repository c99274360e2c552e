// A 32-bit top-down bitmap (blue, green, red, alpha bytes) that the skinned
// controls draw from. Pictures loaded from PNG resources are premultiplied
// once, so AlphaBlend with a per-pixel alpha shows them right.
#pragma once

#include <windows.h>

#include <cstdint>

namespace corv::ui {

class BitmapImage {
 public:
  BitmapImage() = default;
  BitmapImage(const BitmapImage&) = delete;
  BitmapImage& operator=(const BitmapImage&) = delete;
  ~BitmapImage() { Destroy(); }

  // A zeroed (transparent black) image; false when the system refuses it.
  bool Create(int32_t width, int32_t height);
  // A copy of other's pixels (premultiplied as other is); false, leaving
  // this image empty, when other is empty or the system refuses the copy.
  bool CopyFrom(const BitmapImage& other);
  void Destroy();

  bool IsNull() const { return bitmap_ == nullptr; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  HBITMAP Handle() const { return bitmap_; }
  uint8_t* Bits() const { return bits_; }
  uint32_t PixelAt(int32_t x, int32_t y) const;  // 0xAARRGGBB, 0 outside

  // Premultiplies the colours by alpha unless that was done already.
  void Premultiply();
  bool IsPremultiplied() const { return premultiplied_; }
  void MarkPremultiplied() { premultiplied_ = true; }

  // Blends the whole image over (x, y, width, height) of dest, stretched,
  // with its own alpha channel.
  bool AlphaBlendTo(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height) const;
  // Copies the whole image stretched over the destination, alpha ignored.
  bool StretchTo(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height) const;
  // Copies width x height pixels from (sourceX, sourceY) of the image to (x, y).
  bool CopyTo(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, int32_t sourceX,
              int32_t sourceY) const;

 private:
  HBITMAP bitmap_ = nullptr;
  uint8_t* bits_ = nullptr;
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool premultiplied_ = false;
};

}  // namespace corv::ui
