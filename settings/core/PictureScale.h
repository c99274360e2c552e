// Stretching a picture to the size it is shown at. The pictures are drawn for
// the 1440 x 900 design space and shown at the screen's scale, once per size:
// a tent filter keeps gradients smooth when a picture grows and averages the
// pixels it drops when it shrinks, so thin lines keep their weight. Pictures
// are premultiplied, so transparent edges blend without dark fringes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace corv {

// source: sourceWidth x sourceHeight pixels of blue, green, red, alpha bytes,
// rows top-down without padding; target likewise at the target size. False
// (target untouched) when a size is not positive or beyond 16384.
bool ScalePicture(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, uint8_t* target,
                  int32_t targetWidth, int32_t targetHeight);

}  // namespace corv
