// The five targets of a pen display's calibration and the factors the
// service applies from the five taps: top-left, bottom-left, bottom-right,
// top-right, centre, in window client coordinates.
#pragma once

#include <array>
#include <cstdint>

#include "settings/core/Geometry.h"

namespace corv {

inline constexpr int kCalibrationTargets = 5;

struct CalibrationFactors {
  float kX = 1.0f;
  float kY = 1.0f;
  float kcLX = 1.0f;
  float kcLY = 1.0f;
};

// A factor the service cannot use (not above 0, above 2, not a number)
// becomes 1.0.
float UsableFactor(float factor);

class CalibrationTargets {
 public:
  // Targets and boxes for a window of this size; the first target is next.
  void Place(int32_t width, int32_t height);

  enum class TapResult { Ignored, Counted, Finished };
  // A tap counts inside the box of the target shown (left and top edges
  // included, right and bottom excluded).
  TapResult Tap(Point point);

  // From the five counted taps.
  CalibrationFactors Factors() const;

  // 0 .. 4 the target shown; 5 after the last tap.
  int TapIndex() const { return tapIndex_; }
  const std::array<Point, kCalibrationTargets>& Targets() const { return targets_; }
  const std::array<Rect, kCalibrationTargets>& Boxes() const { return boxes_; }

 private:
  std::array<Point, kCalibrationTargets> targets_{};
  std::array<Rect, kCalibrationTargets> boxes_{};
  std::array<Point, kCalibrationTargets> taps_{};
  int tapIndex_ = 0;
};

}  // namespace corv
