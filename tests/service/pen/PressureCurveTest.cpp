/*
 * Checks ApplyPressureCurve, which turns a raw pen pressure and its maximum into an output of 0 to
 * 8191. Fixed points pin the ends and the rounding, a full sweep checks that the output never
 * falls as pressure rises, and unusable curves or maxima must still give a defined result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "service/pen/core/PressureCurve.h"

namespace corv {
namespace {

constexpr PressureCurve kLinear{0.0f, 0.5f, 0.5f, 1.0f};

TEST(PressureCurveTest, LinearCurveAndItsEnds) {
  EXPECT_EQ(ApplyPressureCurve(kLinear, 0, 8191), 0);
  // The result is truncated, not rounded: half of 8191 is 4095.5 and gives 4095, and a quarter is
  // 2047.75 and gives 2047.
  EXPECT_EQ(ApplyPressureCurve(kLinear, 1000, 2000), 4095);
  EXPECT_EQ(ApplyPressureCurve(kLinear, 2000, 2000), 8191);
  EXPECT_EQ(ApplyPressureCurve(kLinear, 500, 2000), 2047);
}

TEST(PressureCurveTest, BelowLeftGivesNothingAndMaximumGivesFull) {
  PressureCurve soft{0.2f, 0.5f, 0.5f, 1.0f};
  EXPECT_EQ(ApplyPressureCurve(soft, 100, 1000), 0);
  EXPECT_EQ(ApplyPressureCurve(soft, 1000, 1000), 8191);
  PressureCurve early{0.0f, 0.2f, 0.8f, 0.6f};
  // Past the right end the output stays at full.
  EXPECT_EQ(ApplyPressureCurve(early, 800, 1000), 8191);
}

TEST(PressureCurveTest, OutputIsMonotoneForEveryWellFormedCurve) {
  const PressureCurve curves[] = {kLinear, {0.1f, 0.2f, 0.9f, 0.9f}, {0.0f, 0.9f, 0.1f, 1.0f},
                                  {0.3f, 0.3f, 0.0f, 0.7f}, {0.0f, 0.0f, 1.0f, 1.0f}};
  for (const PressureCurve& c : curves) {
    uint16_t last = 0;
    // Walks all 4097 raw values, so a single step down anywhere on the curve fails.
    for (uint32_t p = 0; p <= 4096; ++p) {
      uint16_t out = ApplyPressureCurve(c, p, 4096);
      ASSERT_LE(out, kMaxOutputPressure);
      ASSERT_GE(out, last) << "pressure " << p << " curve " << c.Left << " " << c.MiddleX;
      last = out;
    }
  }
}

TEST(PressureCurveTest, UnsolvableCurvesAndExtentsActLinearOrGiveNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each of these falls back to a straight line, so half pressure gives 4095 as with kLinear.
  const PressureCurve broken[] = {{0, 0, 0, 0}, {0.5f, 0.5f, 0.5f, 0.5f}, {nan, 0.5f, 0.5f, 1}, {0, 0.5f, INFINITY, 1}};
  for (const PressureCurve& c : broken) {
    EXPECT_EQ(ApplyPressureCurve(c, 1000, 2000), 4095) << c.Left << " " << c.MiddleX << " " << c.Right;
  }
  EXPECT_EQ(ApplyPressureCurve(kLinear, 1000, 0), 0);
  // Raw pressure beyond the maximum counts as the maximum.
  EXPECT_EQ(ApplyPressureCurve(kLinear, 65535, 1000), 8191);
  // Values outside 0..1 never leave the output range.
  EXPECT_LE(ApplyPressureCurve({-5.0f, 3.0f, 9.0f, 0.1f}, 700, 1000), kMaxOutputPressure);
}

}  // namespace
}  // namespace corv
