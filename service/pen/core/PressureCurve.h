// The user's pressure curve: a quadratic Bezier curve from (Left, 0) through
// the control point (MiddleX, MiddleY) to (Right, 1) over the raw pressure
// fraction, giving an output pressure of 0 to 8191.
#pragma once

#include <cstdint>

namespace corv {

inline constexpr uint16_t kMaxOutputPressure = 8191;

struct PressureCurve {
  float Left = 0.0f;
  float MiddleX = 0.5f;
  float MiddleY = 0.5f;
  float Right = 1.0f;
};

// A curve that cannot be solved (values not finite, or every point on one
// vertical line) is used as the linear curve.
uint16_t ApplyPressureCurve(const PressureCurve& curve, uint32_t rawPressure, uint32_t maxPressure);

}  // namespace corv
