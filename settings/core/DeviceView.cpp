/*
 * Answers from a tablet's vendor and product ids which picture resource to show and whether it has
 * a function page.
 */
#include "settings/core/DeviceView.h"

namespace corv {

namespace {

// vendorId counts only when anyVendor is false.
struct PictureRow {
  bool anyVendor;
  uint16_t vendorId;
  uint16_t productId;
  uint32_t resource;
};

// First matching row wins.
constexpr PictureRow kPictures[] = {
    {false, 0x6A2E, 0x1001, 307}, {true, 0, 0x0001, 288}, {true, 0, 0x0002, 225},
    {true, 0, 0x0003, 233},       {true, 0, 0x0004, 249}, {true, 0, 0x0005, 290},
    {true, 0, 0x0006, 262},       {true, 0, 0x0008, 292}, {true, 0, 0x0047, 236},
    {true, 0, 0x004D, 230},       {true, 0, 0x1001, 230}, {true, 0, 0x1002, 254},
    {true, 0, 0x1003, 267},       {true, 0, 0x1004, 304},
};

}  // namespace

// Product 0x1001 gives 307 for vendor 0x6A2E but 230 for others, so the specific row must stay
// ahead of the general one. An unlisted product gives 0.
uint32_t DevicePictureResource(uint16_t vendorId, uint16_t productId) {
  for (const PictureRow& row : kPictures) {
    if ((row.anyVendor || row.vendorId == vendorId) && row.productId == productId) {
      return row.resource;
    }
  }
  return 0;
}

bool HasFunctionPage(uint16_t vendorId, uint16_t productId) {
  return !(vendorId == 0x6A1D && productId == 0x1002);
}

}  // namespace corv
