// Alpha blending with a per-pixel alpha needs premultiplied colours: each of
// blue, green and red becomes byte x alpha / 255 (integer division).
#pragma once

#include <cstddef>
#include <cstdint>

namespace corv {

// pixels: pixelCount groups of blue, green, red, alpha bytes.
void PremultiplyBgra(uint8_t* pixels, size_t pixelCount);

}  // namespace corv
