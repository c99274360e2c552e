/*
 * Chooses picture ids from two tables keyed by product and hand, and adjusts where the pictures
 * are drawn. The tables ignore the vendor, so a product number shared between vendors needs its
 * own test before the lookup.
 */
#include "settings/pages/mapping/core/MappingPictures.h"

namespace corv {

namespace {

constexpr uint16_t kPenDisplayVendor = 0x6A2E;
constexpr uint16_t kWideFrameVendor = 0x6A1D;

struct PicturePair {
  uint16_t product;
  uint32_t right;
  uint32_t left;
};

// Each row is product, right-hand picture, left-hand picture. Rows from 0x47 on repeat one id
// because the hand makes no difference there.
constexpr PicturePair kDevicePictures[] = {
    {1, 282, 283},      {2, 224, 239},      {3, 232, 240},      {4, 300, 301},      {5, 276, 277},
    {6, 260, 261},      {8, 284, 285},      {0x47, 235, 235},   {0x4D, 220, 220},   {0x1001, 220, 220},
    {0x1002, 297, 297}, {0x1003, 295, 295}, {0x1004, 295, 295}, {0x1005, 294, 294},
};

// Has no rows for 0x1004 and 0x1005, so those products give 0 here although the device table knows
// them.
constexpr PicturePair kTabletPictures[] = {
    {1, 288, 289},    {2, 225, 242},    {3, 233, 243},      {4, 302, 303},      {5, 290, 291},      {6, 262, 263},
    {8, 292, 293},    {0x47, 236, 236}, {0x4D, 230, 230},   {0x1001, 230, 230}, {0x1002, 254, 254}, {0x1003, 267, 267},
};

template <size_t N>
uint32_t Find(const PicturePair (&table)[N], uint16_t product, bool leftHanded) {
  for (const PicturePair& p : table) {
    if (p.product == product) return leftHanded ? p.left : p.right;
  }
  return 0;
}

}  // namespace

uint32_t DevicePictureId(uint16_t vendorId, uint16_t productId, bool leftHanded) {
  // Must precede the lookup, since the table's own 0x1001 row would otherwise answer with 220 for
  // this vendor too.
  if (vendorId == kPenDisplayVendor && productId == 0x1001) return leftHanded ? 306 : 305;
  return Find(kDevicePictures, productId, leftHanded);
}

uint32_t TabletPictureId(uint16_t vendorId, uint16_t productId, bool leftHanded) {
  if (vendorId == kPenDisplayVendor && productId == 0x1001) return leftHanded ? 308 : 307;
  return Find(kTabletPictures, productId, leftHanded);
}

Rect TabletPictureBounds(uint16_t vendorId, uint16_t productId, const Rect& c) {
  if (vendorId != kWideFrameVendor) return c;
  switch (productId) {
    // Offsets are added to each edge, so the picture moves as well as grows: a client rectangle of
    // 0, 0, 200, 100 becomes 5, -5, 220, 110.
    case 1: return {c.left + 5, c.top - 5, c.right + 20, c.bottom + 10};
    case 5: return {c.left + 5, c.top - 5, c.right + 25, c.bottom + 5};
    case 8: return {c.left + 10, c.top - 5, c.right + 15, c.bottom + 5};
    default: return c;
  }
}

int32_t DevicePictureShift(uint16_t productId, ScreenSize screen) {
  return productId == 0x1005 ? ScaleDesignX(8, screen) : 0;
}

}  // namespace corv
