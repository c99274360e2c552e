/*
 * Runs the calibration sequence: Place lays out five targets for a window size and restarts the
 * count, Tap accepts a point only in the current target's box, and Factors relates targets to taps
 * once the fifth has finished the run. Taps must therefore come in target order.
 */
#include "settings/pages/mapping/core/CalibrationTargets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace corv {
namespace {

using Tap = CalibrationTargets::TapResult;

TEST(CalibrationTargets, TargetsAndBoxesOfAFullHdMonitor) {
  CalibrationTargets t;
  t.Place(1920, 1080);
  // Targets stand in tap order at 10 and 90 percent of the width and height, then in the centre. A
  // box spans a fifth of each dimension around its target: 192 minus and plus 192 gives 0 to 384.
  const Point targets[] = {{192, 108}, {192, 972}, {1728, 972}, {1728, 108}, {960, 540}};
  const Rect boxes[] = {{0, 0, 384, 216}, {0, 864, 384, 1080}, {1536, 864, 1920, 1080}, {1536, 0, 1920, 216},
                        {768, 432, 1152, 648}};
  for (int i = 0; i < kCalibrationTargets; ++i) {
    EXPECT_EQ(t.Targets()[i], targets[i]) << i;
    EXPECT_EQ(t.Boxes()[i], boxes[i]) << i;
  }
}

TEST(CalibrationTargets, TapsOnTheTargetsGiveUnitFactors) {
  CalibrationTargets t;
  t.Place(1920, 1080);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(t.Tap(t.Targets()[i]), Tap::Counted);
  EXPECT_EQ(t.Tap(t.Targets()[4]), Tap::Finished);
  EXPECT_EQ(t.TapIndex(), 5);
  const CalibrationFactors k = t.Factors();
  EXPECT_EQ(k.kX, 1.0f);
  EXPECT_EQ(k.kY, 1.0f);
  EXPECT_EQ(k.kcLX, 1.0f);
  EXPECT_EQ(k.kcLY, 1.0f);
  EXPECT_EQ(t.Tap({960, 540}), Tap::Ignored);
}

TEST(CalibrationTargets, OffsetTapsAndBoxEdges) {
  CalibrationTargets t;
  t.Place(1920, 1080);
  EXPECT_EQ(t.Tap({384, 100}), Tap::Ignored);  // right edge excluded
  EXPECT_EQ(t.Tap({383, 215}), Tap::Counted);
  EXPECT_EQ(t.Tap({0, 863}), Tap::Ignored);    // above the box
  EXPECT_EQ(t.Tap({0, 864}), Tap::Counted);    // left and top edges included
  EXPECT_EQ(t.Tap({1728, 972}), Tap::Counted);
  EXPECT_EQ(t.Tap({1728, 108}), Tap::Counted);
  EXPECT_EQ(t.Tap({800, 540}), Tap::Finished);
  // Centre target x 960 over tapped x 800 gives 1.2.
  EXPECT_FLOAT_EQ(t.Factors().kcLX, 1.2f);
  // A second calibration starts again at the first target.
  t.Place(1920, 1080);
  EXPECT_EQ(t.TapIndex(), 0);
  // This point lies in the fifth box, x 768 to 1152, but the first box is current again.
  EXPECT_EQ(t.Tap({800, 540}), Tap::Ignored);
}

TEST(CalibrationTargets, WindowWithoutSizeCountsNoTap) {
  CalibrationTargets t;
  t.Place(0, 0);
  EXPECT_EQ(t.Tap({0, 0}), Tap::Ignored);
  t.Place(5, 5);
  EXPECT_EQ(t.Tap({0, 0}), Tap::Ignored);
}

TEST(CalibrationTargets, UnusableFactorsBecomeOne) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float in, out;
  } cases[] = {{0.5f, 0.5f}, {2.0f, 2.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {-0.1f, 1.0f}, {2.01f, 1.0f}, {inf, 1.0f},
               {-inf, 1.0f}};
  for (const auto& c : cases) EXPECT_EQ(UsableFactor(c.in), c.out) << c.in;
  // NaN compares false with everything, so a check that only rejects values below or above a range
  // would let it through.
  EXPECT_EQ(UsableFactor(std::nanf("")), 1.0f);
}

}  // namespace
}  // namespace corv
