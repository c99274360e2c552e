// What the main window shows for a tablet model: its picture and whether it
// has the function page.
#pragma once

#include <cstdint>

namespace corv {

// PNG resource of the model's picture; 0 when there is none.
uint32_t DevicePictureResource(uint16_t vendorId, uint16_t productId);
// One model has no programmable keys of its own and so no function page.
bool HasFunctionPage(uint16_t vendorId, uint16_t productId);

}  // namespace corv
