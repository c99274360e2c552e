/*
 * Converts between monitor values and dialog controls with plain stateless functions. Reported
 * temperature codes and written preset values are separate numberings joined only by the radio id:
 * code 4 checks radio 1235, which writes 6.
 */
#include "settings/pages/mapping/core/MonitorPicture.h"

#include <algorithm>

namespace corv {

int PresetRadioForTemperature(uint32_t temperature) {
  switch (temperature) {
    case 0: return 1237;  // unknown: the user's own
    case 1: return 1232;  // 4000 K, shown as sRGB
    case 2: return 1233;
    case 3: return 1234;
    case 4: return 1235;
    case 6: return 1236;
    default: return 0;
  }
}

uint32_t ColourPresetValue(int radioId) {
  switch (radioId) {
    case 1232: return 1;   // sRGB
    case 1233: return 4;   // 5000 K
    case 1234: return 5;   // 6500 K
    case 1235: return 6;   // 7500 K
    case 1236: return 8;   // 9300 K
    case 1237: return 11;  // user preset 1
    default: return 0;
  }
}

uint32_t SliderPosition(uint32_t minimum, uint32_t current, uint32_t maximum) {
  if (maximum <= minimum) return 0;
  const uint64_t held = std::clamp(current, minimum, maximum);
  // Multiplied in 64 bits, since a wide range times 100 can exceed 32. A current value of 50 in 20
  // to 80 gives 30 * 100 / 60 = 50.
  return static_cast<uint32_t>((held - minimum) * 100 / (uint64_t{maximum} - minimum));
}

uint32_t SliderValue(uint32_t minimum, uint32_t position, uint32_t maximum) {
  if (maximum <= minimum) return minimum;
  const uint64_t held = std::min<uint32_t>(position, 100);
  // Division truncates both ways, so a round trip can lose a step: 128 in 0 to 255 is position 50,
  // which gives back 127.
  return static_cast<uint32_t>(minimum + held * (uint64_t{maximum} - minimum) / 100);
}

ModeSize RotatedModeSize(uint32_t width, uint32_t height, uint32_t orientation) {
  const uint32_t small = std::min(width, height);
  const uint32_t large = std::max(width, height);
  // Sorting the sides first makes the result independent of how the display is turned now.
  if (orientation == 1 || orientation == 3) return {small, large};
  return {large, small};
}

}  // namespace corv
