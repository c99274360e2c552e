// Rectangles and points of the settings application's layout arithmetic.
#pragma once

#include <cstdint>

namespace corv {

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  // Left <= right and top <= bottom afterwards.
  Rect Normalized() const;
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace corv
