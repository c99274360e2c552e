// The settings application is laid out in a 1440 x 900 design space and
// stretched to the primary screen: x and widths by cx / 1440, y and heights by
// cy / 900, font heights by the smaller of the two ratios.
#pragma once

#include <cstdint>

#include "settings/core/Geometry.h"

namespace corv {

inline constexpr int32_t kDesignWidth = 1440;
inline constexpr int32_t kDesignHeight = 900;

struct ScreenSize {
  int32_t cx = kDesignWidth;
  int32_t cy = kDesignHeight;
};

// Integer rule of the skinned pages: product first, then the division.
int32_t ScaleDesignX(int32_t value, ScreenSize screen);
int32_t ScaleDesignY(int32_t value, ScreenSize screen);

// Single-precision rule of the main window: trunc(value * cx / 1440.f).
int32_t ScaleDesignXFloat(int32_t value, ScreenSize screen);
int32_t ScaleDesignYFloat(int32_t value, ScreenSize screen);

// min(cx / 1440, cy / 900) in single precision.
float FontScale(ScreenSize screen);
// trunc(FontScale x design height).
int32_t ScaledFontHeight(float designHeight, ScreenSize screen);

// A child of a page keeps its place in proportion when the page changes from
// its reference client size to a new one; each edge is truncated by itself.
// A zero reference size leaves the child where it is.
Rect ScaleChildRect(const Rect& child, int32_t referenceWidth, int32_t referenceHeight,
                    int32_t newWidth, int32_t newHeight);

}  // namespace corv
