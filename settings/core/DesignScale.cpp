/*
 * Converts design coordinates to screen pixels, by an integer rule and by a single-precision one.
 * The float rule rounds the ratio before multiplying, so it can land a pixel away from the integer
 * rule; both drop the fraction.
 */
#include "settings/core/DesignScale.h"

#include <algorithm>
#include <cmath>

namespace corv {

namespace {

// Truncates toward zero: 2.9 gives 2, -2.9 gives -2. The negated test also catches NaN, which
// becomes 0.
int32_t TruncToInt(float value) {
  // Sizes of a screen never come near the int range; clamp so a broken metric
  // cannot make the conversion undefined.
  if (!(value > -2.0e9f)) return value != value ? 0 : -2000000000;
  if (value > 2.0e9f) return 2000000000;
  return static_cast<int32_t>(value);
}

}  // namespace

int32_t ScaleDesignX(int32_t value, ScreenSize screen) {
  // The product is formed in 64 bits so it cannot overflow; 100 on a 1920 wide screen is 192000 /
  // 1440 = 133.
  return static_cast<int32_t>(static_cast<int64_t>(screen.cx) * value / kDesignWidth);
}

int32_t ScaleDesignY(int32_t value, ScreenSize screen) {
  return static_cast<int32_t>(static_cast<int64_t>(screen.cy) * value / kDesignHeight);
}

int32_t ScaleDesignXFloat(int32_t value, ScreenSize screen) {
  const float sx = static_cast<float>(screen.cx) / static_cast<float>(kDesignWidth);
  return TruncToInt(static_cast<float>(value) * sx);
}

int32_t ScaleDesignYFloat(int32_t value, ScreenSize screen) {
  const float sy = static_cast<float>(screen.cy) / static_cast<float>(kDesignHeight);
  return TruncToInt(static_cast<float>(value) * sy);
}

float FontScale(ScreenSize screen) {
  const float sx = static_cast<float>(screen.cx) / static_cast<float>(kDesignWidth);
  const float sy = static_cast<float>(screen.cy) / static_cast<float>(kDesignHeight);
  // At 1920 x 1080 the ratios are 1.333 and 1.2, so 1.2 wins and a height of 20 becomes 24.
  return std::min(sx, sy);
}

int32_t ScaledFontHeight(float designHeight, ScreenSize screen) {
  return TruncToInt(FontScale(screen) * designHeight);
}

Rect ScaleChildRect(const Rect& child, int32_t referenceWidth, int32_t referenceHeight,
                    int32_t newWidth, int32_t newHeight) {
  if (referenceWidth == 0 || referenceHeight == 0) return child;
  const float fx = static_cast<float>(newWidth) / static_cast<float>(referenceWidth);
  const float fy = static_cast<float>(newHeight) / static_cast<float>(referenceHeight);
  // Widths can vary by a pixel: at factor 1.5, edges 1 and 4 become 1 and 6, but 2 and 5 become 3
  // and 7.
  return Rect{TruncToInt(static_cast<float>(child.left) * fx),
              TruncToInt(static_cast<float>(child.top) * fy),
              TruncToInt(static_cast<float>(child.right) * fx),
              TruncToInt(static_cast<float>(child.bottom) * fy)};
}

}  // namespace corv
