/*
 * Copies a window's client area from the screen once, in the constructor, and answers colour
 * queries from that stored copy. Because the source is the screen, whatever covers the window is
 * in the picture too. PlaceOf asks for the child's current position, so a child that moved after
 * the copy is read at the wrong place. Without a client area the shot stays empty: At gives 0 and
 * SavePng fails.
 */
#include "tests/settings/e2e/WindowShot.h"

#include <objidl.h>
// gdiplus.h needs min and max, which NOMINMAX hides.
#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include <cstdlib>

namespace corv::testing {

WindowShot::WindowShot(HWND window) : window_(window) {
  RECT client{};
  if (!GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) return;
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  width_ = client.right;
  height_ = client.bottom;
  pixels_.assign(static_cast<size_t>(width_) * height_, 0);

  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width_;
  // A negative height makes the bitmap top-down, so pixel (x, y) is at y * width + x; 32-bit rows
  // have no padding.
  info.bmiHeader.biHeight = -height_;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width_, height_, screen, origin.x, origin.y, SRCCOPY);
    // GDI may batch drawing calls; the flush completes the copy before the bits are read directly.
    GdiFlush();
    const auto* source = static_cast<const uint32_t*>(bits);
    // The unused top byte is cleared so that comparing two pixels compares colours only.
    for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = source[i] & 0xFFFFFF;
    // A bitmap must not be deleted while it is selected into a device context.
    SelectObject(memory, old);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

uint32_t WindowShot::At(int x, int y) const {
  // The 0 for a point outside cannot be told from a black pixel, and IsBlack accepts it.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

RECT WindowShot::PlaceOf(HWND child) const {
  RECT r{};
  GetWindowRect(child, &r);
  // The two points are the rectangle's corners, mapped from the screen to the client area.
  MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::vector<uint32_t> WindowShot::PixelsOf(HWND child) const {
  const RECT r = PlaceOf(child);
  std::vector<uint32_t> pixels;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) pixels.push_back(At(x, y));
  return pixels;
}

bool WindowShot::SavePng(const std::wstring& path) const {
  if (pixels_.empty()) return false;
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
  bool saved = false;
  {
    std::vector<uint32_t> opaque(pixels_);
    // Stored pixels have alpha 0 and would be saved as transparent. The bitmap uses this buffer
    // without copying it, so the buffer is declared first and outlives it.
    for (uint32_t& p : opaque) p |= 0xFF000000u;
    Gdiplus::Bitmap bitmap(width_, height_, width_ * 4, PixelFormat32bppARGB,
                           reinterpret_cast<BYTE*>(opaque.data()));
    // The system's PNG encoder.
    const CLSID png = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
    saved = bitmap.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
  }
  // The bitmap's block has ended by here, since GDI+ objects must be destroyed before the
  // shutdown.
  Gdiplus::GdiplusShutdown(token);
  return saved;
}

bool IsBlack(uint32_t rgb) {
  return ((rgb >> 16) & 0xFF) < 16 && ((rgb >> 8) & 0xFF) < 16 && (rgb & 0xFF) < 16;
}

bool IsNear(uint32_t a, uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16}) {
    // The channels become signed before the subtraction; unsigned, 0x10 - 0x12 would wrap to a
    // huge value instead of -2.
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
      return false;
  }
  return true;
}

}  // namespace corv::testing
