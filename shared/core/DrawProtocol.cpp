/*
 * Fills the first 16 bytes of the section with constants; EraserFlag at offset 16 is not touched.
 */
#include "shared/core/DrawProtocol.h"

#include <cstring>

namespace corv {

void WriteDrawProtocolHeader(DrawProtocolMap& map) {
  map.ExtentX = kDrawExtentX;
  map.ExtentY = kDrawExtentY;
  map.PressureMax = kDrawPressureMax;
  std::memcpy(map.StatusMasks, kDrawStatusMasks, sizeof map.StatusMasks);
}

}  // namespace corv
