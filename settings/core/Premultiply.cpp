/*
 * Scales the three colour bytes in place and leaves alpha alone, so 200 at alpha 128 becomes 100.
 */
#include "settings/core/Premultiply.h"

namespace corv {

void PremultiplyBgra(uint8_t* pixels, size_t pixelCount) {
  for (size_t i = 0; i < pixelCount; ++i) {
    uint8_t* p = pixels + i * 4;
    const unsigned alpha = p[3];
    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(p[c] * alpha / 255u);
  }
}

}  // namespace corv
