/*
 * Turns raw pen pressure into 0-8191 along a quadratic Bezier curve from (Left, 0) to (Right, 1)
 * with control point (MiddleX, MiddleY): it solves x(t) = pressure share for t, then takes y(t).
 */
#include "service/pen/core/PressureCurve.h"

#include <algorithm>
#include <cmath>

namespace corv {

namespace {

bool IsUsable(double l, double mx, double my, double r) {
  if (!std::isfinite(l) || !std::isfinite(mx) || !std::isfinite(my) || !std::isfinite(r)) return false;
  double e = l - 2 * mx + r;
  // Left, MiddleX and Right all equal would make CurveParameter divide by zero.
  return !(e == 0 && l == mx);
}

double CurveParameter(double f, double l, double mx, double r) {
  double e = l - 2 * mx + r;
  if (e == 0) return (l - f) / (2 * (l - mx));
  double d = f * l - 2 * f * mx + f * r - r * l + mx * mx;
  return (l - mx + std::sqrt(std::max(0.0, d))) / e;
}

}  // namespace

uint16_t ApplyPressureCurve(const PressureCurve& curve, uint32_t rawPressure, uint32_t maxPressure) {
  if (rawPressure == 0 || maxPressure == 0) return 0;
  double f = std::min(1.0, static_cast<double>(rawPressure) / maxPressure);
  double l = curve.Left, mx = curve.MiddleX, my = curve.MiddleY, r = curve.Right;
  if (!IsUsable(l, mx, my, r)) {
    // The fallback is a straight line: 4096 of 8192 gives t 0.5, v 0.5 and, truncated, 4095.
    l = 0.0;
    mx = 0.5;
    my = 0.5;
    r = 1.0;
  }
  double t = std::max(0.0, CurveParameter(f, l, mx, r));
  double v = 2 * t * (1 - t) * my + t * t;
  if (!std::isfinite(v)) return 0;
  v = std::clamp(v, 0.0, 1.0);
  return static_cast<uint16_t>(v * 8191.0);
}

}  // namespace corv
