/*
 * Lays out the five targets, collects one tap for each in order, and compares tapped with ideal
 * positions. Place must come first and also restarts the sequence; the factors are meaningful once
 * Tap has returned Finished.
 */
#include "settings/pages/mapping/core/CalibrationTargets.h"

namespace corv {

// Comparisons with NaN are false, so a 0 / 0 quotient also ends up as 1.0.
float UsableFactor(float factor) { return factor > 0.0f && factor <= 2.0f ? factor : 1.0f; }

void CalibrationTargets::Place(int32_t w, int32_t h) {
  // A target sits a tenth in from the edges, and its box reaches a tenth to each side, so corner
  // boxes touch the window's edges.
  const int32_t e = w / 10;
  const int32_t g = h / 10;
  targets_ = {Point{e, g}, Point{e, h - g}, Point{w - e, h - g}, Point{w - e, g}, Point{w / 2, h / 2}};
  boxes_ = {Rect{0, 0, 2 * e, 2 * g}, Rect{0, h - 2 * g, 2 * e, h}, Rect{w - 2 * e, h - 2 * g, w, h},
            Rect{w - 2 * e, 0, w, 2 * g}, Rect{w / 2 - e, h / 2 - g, w / 2 + e, h / 2 + g}};
  taps_ = {};
  tapIndex_ = 0;
}

CalibrationTargets::TapResult CalibrationTargets::Tap(Point p) {
  if (tapIndex_ >= kCalibrationTargets) return TapResult::Ignored;
  const Rect& box = boxes_[tapIndex_];
  if (!(p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom)) return TapResult::Ignored;
  taps_[tapIndex_] = p;
  ++tapIndex_;
  return tapIndex_ == kCalibrationTargets ? TapResult::Finished : TapResult::Counted;
}

CalibrationFactors CalibrationTargets::Factors() const {
  const auto& p = targets_;
  const auto& q = taps_;
  auto f = [](int64_t v) { return static_cast<float>(v); };
  CalibrationFactors k;
  // Averages the bottom and top spans: for a width of 1000 the targets are 800 apart, and tapped
  // spans of 880 and 840 give 1720 / 1600 = 1.075.
  k.kX = UsableFactor((f(q[2].x - q[1].x) + f(q[3].x - q[0].x)) / (2.0f * f(p[3].x - p[0].x)));
  k.kY = UsableFactor((f(q[2].y - q[3].y) + f(q[1].y - q[0].y)) / (2.0f * f(p[1].y - p[0].y)));
  // Target over tap, the other way round from the span factors: target 500 and tap 400 give 1.25.
  k.kcLX = UsableFactor(f(p[4].x) / f(q[4].x));
  k.kcLY = UsableFactor(f(p[4].y) / f(q[4].y));
  return k;
}

}  // namespace corv
