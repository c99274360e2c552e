// Which picture of a tablet model the mapping page (with its screen
// thumbnail) and the part-of-tablet dialog (the tablet's face) show, by
// model and hand. 0: the model has no picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "settings/core/DesignScale.h"
#include "settings/core/Geometry.h"

namespace corv {

uint32_t DevicePictureId(uint16_t vendorId, uint16_t productId, bool leftHanded);
uint32_t TabletPictureId(uint16_t vendorId, uint16_t productId, bool leftHanded);

// Where the part-of-tablet dialog draws the tablet picture: its control's
// client rectangle, widened for models whose picture has a margin.
Rect TabletPictureBounds(uint16_t vendorId, uint16_t productId, const Rect& client);

// The mapping page draws this model's picture (and the thumbnail in it) a
// little to the right: 8 design pixels, scaled to the screen as the page is,
// so that the picture's active area stays under the red lines on any screen.
int32_t DevicePictureShift(uint16_t productId, ScreenSize screen);

}  // namespace corv
