/*
 * Checks the monitor picture calculations against tables of inputs and expected results: which
 * preset radio matches a temperature code, how a slider's 0 to 100 scale maps onto a monitor's own
 * range, and how a mode size follows the orientation. The slider is tested in both directions,
 * since a position read and written back must not drift.
 */
#include "settings/pages/mapping/core/MonitorPicture.h"

#include <gtest/gtest.h>

namespace corv {
namespace {

TEST(MonitorPicture, PresetsAndTemperatures) {
  const struct {
    uint32_t temperature;
    int radio;
  } temperatures[] = {{0, 1237}, {1, 1232}, {2, 1233}, {3, 1234}, {4, 1235}, {5, 0}, {6, 1236}, {7, 0}, {99, 0}};
  // Codes without a radio of their own, here 5, 7 and 99, give 0.
  for (const auto& c : temperatures) EXPECT_EQ(PresetRadioForTemperature(c.temperature), c.radio) << c.temperature;
  const struct {
    int radio;
    uint32_t value;
  } presets[] = {{1232, 1}, {1233, 4}, {1234, 5}, {1235, 6}, {1236, 8}, {1237, 11}, {1238, 0}};
  for (const auto& c : presets) EXPECT_EQ(ColourPresetValue(c.radio), c.value) << c.radio;
  EXPECT_TRUE(GainsEditable(1237));
  EXPECT_FALSE(GainsEditable(1236));
}

TEST(MonitorPicture, SliderScalesOverTheMonitorsRange) {
  const struct {
    uint32_t minimum, current, maximum, position;
  } cases[] = {{0, 60, 120, 50}, {10, 60, 110, 50}, {0, 100, 100, 100}, {0, 0, 100, 0},
               {50, 50, 50, 0},  {0, 200, 100, 100}, {20, 5, 100, 0}};
  for (const auto& c : cases) {
    // 60 in 10..110 is 50 of 100 steps, so 50. An empty range gives 0 instead of dividing by zero,
    // and 200 in 0..100 is held at 100.
    EXPECT_EQ(SliderPosition(c.minimum, c.current, c.maximum), c.position) << c.current;
  }
  EXPECT_EQ(SliderValue(0, 50, 120), 60u);
  EXPECT_EQ(SliderValue(10, 50, 110), 60u);
  EXPECT_EQ(SliderValue(0, 70, 100), 70u);
  EXPECT_EQ(SliderValue(5, 70, 5), 5u);
  EXPECT_EQ(SliderValue(0, 150, 100), 100u);
  for (uint32_t p = 0; p <= 100; ++p) EXPECT_EQ(SliderPosition(0, SliderValue(0, p, 100), 100), p);
}

TEST(MonitorPicture, TurnedModeSizes) {
  const struct {
    uint32_t w, h, orientation, outW, outH;
  } cases[] = {{1920, 1080, 1, 1080, 1920}, {1920, 1080, 3, 1080, 1920}, {1080, 1920, 0, 1920, 1080},
               {1080, 1920, 2, 1920, 1080}, {1920, 1080, 0, 1920, 1080}};
  // Orientations 1 and 3 turn a landscape size upright.
  for (const auto& c : cases) {
    const ModeSize s = RotatedModeSize(c.w, c.h, c.orientation);
    EXPECT_EQ(s.width, c.outW);
    EXPECT_EQ(s.height, c.outH);
  }
}

}  // namespace
}  // namespace corv
