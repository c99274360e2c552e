// What a window shows on the screen, for the look tests: its client area
// copied from the screen, read pixel by pixel and saved as a PNG file.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace corv::testing {

class WindowShot {
 public:
  // Copies the client area of window as the screen shows it now.
  explicit WindowShot(HWND window);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // 0xRRGGBB; 0 outside.
  uint32_t At(int x, int y) const;
  // The rectangle of child in the window's client coordinates.
  RECT PlaceOf(HWND child) const;
  // The pixels of child, row by row.
  std::vector<uint32_t> PixelsOf(HWND child) const;

  bool SavePng(const std::wstring& path) const;

 private:
  HWND window_;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;  // top-down, 0x00RRGGBB
};

// Black, or as near to it as no picture of ours is.
bool IsBlack(uint32_t rgb);
// Each channel within tolerance.
bool IsNear(uint32_t a, uint32_t b, int tolerance);
// The red of the frames that the mapping pages draw.
inline bool IsRed(uint32_t rgb) { return ((rgb >> 16) & 0xFF) > 180 && ((rgb >> 8) & 0xFF) < 80 && (rgb & 0xFF) < 80; }

}  // namespace corv::testing
