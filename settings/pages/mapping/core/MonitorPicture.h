// The pen display's picture controls: colour presets as the monitor control
// command set numbers them, slider positions for the monitor's own ranges,
// and the display mode of a turned display.
#pragma once

#include <cstdint>

namespace corv {

// The preset radio that the monitor's reported colour temperature checks;
// 0 for a temperature without a radio.
int PresetRadioForTemperature(uint32_t temperature);
// VCP 0x14 value that a preset radio writes; 0 for an id that is no radio.
uint32_t ColourPresetValue(int radioId);
// The custom preset lets the user set the gains.
inline bool GainsEditable(int radioId) { return radioId == 1237; }

// Slider positions 0 .. 100 over the monitor's minimum .. maximum, and back.
// A range without width gives position 0 and the minimum.
uint32_t SliderPosition(uint32_t minimum, uint32_t current, uint32_t maximum);
uint32_t SliderValue(uint32_t minimum, uint32_t position, uint32_t maximum);

// Pixel size of a display turned to orientation 0 .. 3 (0, 90, 180, 270
// degrees): portrait for 1 and 3, landscape for 0 and 2.
struct ModeSize {
  uint32_t width = 0;
  uint32_t height = 0;
};
ModeSize RotatedModeSize(uint32_t width, uint32_t height, uint32_t orientation);

}  // namespace corv
