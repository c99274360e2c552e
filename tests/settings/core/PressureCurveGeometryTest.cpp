// The pen page's curve editor and pressure bar: handles for values and
// back, the drags the box allows, and which pressures the bar takes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "settings/core/PressureCurveGeometry.h"

namespace corv {
namespace {

// A 240 x 240 box at (60, 60) with 8 x 8 handles.
constexpr Rect kBox{60, 60, 300, 300};
// Used as both width and height of a handle.
constexpr int32_t kSize = 8;

// Handles are described by their upper-left corner, which is also the point a drag supplies.
Rect At(int32_t left, int32_t top) { return Rect{left, top, left + kSize, top + kSize}; }

// Values run from 0 to 1 across the box, with y growing upwards. The left handle is placed by its
// left edge, the middle one by its upper-left corner and the right one by its right edge. In the
// second case left is 60 + 0.25 * 240 = 120, the middle's top is 300 - 0.75 * 240 = 120, and the
// right handle starts at 60 + 0.75 * 240 - 8 = 232.
TEST(PressureCurveGeometryTest, HandlesForValuesAndValuesForHandles) {
  struct Case {
    CurveValues values;
    Rect left, middle, right;
  };
  const Case cases[] = {
      // The default curve: lower-left corner, centre, upper-right corner.
      {{0.0f, 0.5f, 0.5f, 1.0f}, At(60, 292), At(180, 180), At(292, 60)},
      {{0.25f, 0.5f, 0.75f, 0.75f}, At(120, 292), At(180, 120), At(232, 60)},
      {{0.1f, 0.3f, 0.9f, 0.9f}, At(84, 292), At(132, 84), At(268, 60)},
  };
  for (const Case& c : cases) {
    const CurveHandles handles = PlaceCurveHandles(kBox, kSize, kSize, c.values);
    EXPECT_EQ(handles.left, c.left);
    EXPECT_EQ(handles.middle, c.middle);
    EXPECT_EQ(handles.right, c.right);
    const std::optional<CurveValues> back = CurveValuesFromHandles(kBox, handles);
    ASSERT_TRUE(back.has_value());
    // Handles sit on whole pixels, so a value may come back off by up to one pixel's worth, 1/240
    // of the box.
    EXPECT_NEAR(back->left, c.values.left, 1.0f / 240);
    EXPECT_NEAR(back->middleX, c.values.middleX, 1.0f / 240);
    EXPECT_NEAR(back->middleY, c.values.middleY, 1.0f / 240);
    EXPECT_NEAR(back->right, c.values.right, 1.0f / 240);
  }
}

TEST(PressureCurveGeometryTest, ABoxWithoutSizeGivesNoValuesAndBadValuesStayOnScreen) {
  const CurveHandles handles = PlaceCurveHandles(kBox, kSize, kSize, {});
  // The way back divides by the box's width and height, so a box without either yields no values
  // at all.
  EXPECT_FALSE(CurveValuesFromHandles(Rect{60, 60, 60, 300}, handles).has_value());
  EXPECT_FALSE(CurveValuesFromHandles(Rect{60, 60, 300, 60}, handles).has_value());
  EXPECT_FALSE(CurveValuesFromHandles(Rect{}, handles).has_value());

  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float huge = std::numeric_limits<float>::max();
  // NaN is placed as 0, which puts the left handle on the box's left edge at 60. Huge values are
  // limited before they become integers, since converting a float outside the integer range is
  // undefined; the bound of 60 + 5 * 240 = 1260 leaves them some room beyond the box.
  const CurveHandles placed = PlaceCurveHandles(kBox, kSize, kSize, {nan, huge, -huge, nan});
  EXPECT_EQ(placed.left.left, 60);
  EXPECT_LE(std::abs(placed.middle.left), 60 + 5 * 240);
  EXPECT_LE(std::abs(placed.middle.top), 60 + 5 * 240);
  // A box of size 0 places every handle at its corner.
  const CurveHandles flat = PlaceCurveHandles(Rect{10, 10, 10, 10}, kSize, kSize, {});
  EXPECT_EQ(flat.middle, At(10, 10));
}

// Sideways, handles may touch: the left one may reach x = 172, where its right edge meets the
// middle's left at 180, and the middle may start at 68, where the left one ends. Up and down, the
// middle must stay strictly inside the box, so tops of 61 and 291 pass while 60 and 292 do not. A
// drag outside these limits is refused, not clamped.
TEST(PressureCurveGeometryTest, DragsOutsideTheirRoomAreRejected) {
  struct Case {
    CurveHandle which;
    Point to;
    bool moved;
    Rect result;  // of the dragged handle
  };
  // From the default curve: left (60, 292), middle (180, 180), right (292, 60).
  const Case cases[] = {
      {CurveHandle::Left, {100, 10}, true, At(100, 292)},    // only x follows
      {CurveHandle::Left, {59, 292}, false, At(60, 292)},    // left of the box
      {CurveHandle::Left, {172, 292}, true, At(172, 292)},   // right edge on the middle's left
      {CurveHandle::Left, {173, 292}, false, At(60, 292)},   // past it
      {CurveHandle::Middle, {100, 100}, true, At(100, 100)},
      {CurveHandle::Middle, {180, 60}, false, At(180, 180)},   // onto the top edge
      {CurveHandle::Middle, {180, 61}, true, At(180, 61)},
      {CurveHandle::Middle, {180, 292}, false, At(180, 180)},  // bottom on the box's bottom
      {CurveHandle::Middle, {180, 291}, true, At(180, 291)},
      {CurveHandle::Middle, {67, 180}, false, At(180, 180)},   // over the left handle
      {CurveHandle::Middle, {68, 180}, true, At(68, 180)},
      {CurveHandle::Middle, {285, 180}, false, At(180, 180)},  // over the right handle
      {CurveHandle::Right, {188, 200}, true, At(188, 60)},     // only x follows
      {CurveHandle::Right, {187, 60}, false, At(292, 60)},
      {CurveHandle::Right, {293, 60}, false, At(292, 60)},     // out of the box
      {CurveHandle::None, {100, 100}, false, Rect{}},
  };
  for (const Case& c : cases) {
    // Every case starts again from the default curve, so an accepted move does not shift the
    // limits for the next one.
    CurveHandles handles = PlaceCurveHandles(kBox, kSize, kSize, {});
    const CurveHandles before = handles;
    EXPECT_EQ(DragCurveHandle(handles, kBox, c.which, c.to), c.moved) << c.to.x << "," << c.to.y;
    switch (c.which) {
      case CurveHandle::Left: EXPECT_EQ(handles.left, c.result); break;
      case CurveHandle::Middle: EXPECT_EQ(handles.middle, c.result); break;
      case CurveHandle::Right: EXPECT_EQ(handles.right, c.result); break;
      // With no handle chosen, none of the three may change.
      case CurveHandle::None: EXPECT_EQ(handles, before); break;
    }
  }
}

// A handle covers its left and top edges but not its right and bottom ones: the left handle takes
// x from 60 to 67, and 68 already misses.
TEST(PressureCurveGeometryTest, APressOnAHandleStartsItsDrag) {
  const CurveHandles handles = PlaceCurveHandles(kBox, kSize, kSize, {});
  EXPECT_EQ(HitCurveHandle(handles, {60, 292}), CurveHandle::Left);
  EXPECT_EQ(HitCurveHandle(handles, {67, 299}), CurveHandle::Left);
  EXPECT_EQ(HitCurveHandle(handles, {68, 299}), CurveHandle::None);
  EXPECT_EQ(HitCurveHandle(handles, {183, 183}), CurveHandle::Middle);
  EXPECT_EQ(HitCurveHandle(handles, {299, 67}), CurveHandle::Right);
  EXPECT_EQ(HitCurveHandle(handles, {150, 150}), CurveHandle::None);
}

// On the page a reading is shown when it differs from the last one by at least 80 in either
// direction, or when it is 0 or the maximum; 130 after 50 shows and 129 does not. Without the
// exceptions the bar could stop short of its ends, as with 8191 after 8150, a change of only 41.
// An equal reading is never shown, and off the page only a return to 0 is.
TEST(PressureCurveGeometryTest, TheBarTakesBigChangesZeroAndTheMaximum) {
  struct Case {
    uint32_t pressure, last;
    bool onPage, shown;
  };
  const Case cases[] = {
      {100, 50, true, false},   // change of 50
      {130, 50, true, true},    // change of 80
      {129, 50, true, false},
      {0, 50, true, true},
      {8191, 8150, true, true}, // the maximum
      {50, 50, true, false},    // equal
      {0, 0, true, false},
      {130, 50, false, false},  // off the page only 0
      {8191, 50, false, false},
      {0, 50, false, true},
      {0, 0, false, false},
      {10, 200, true, true},    // change downwards
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShowsPressure(c.pressure, c.last, 8191, c.onPage), c.shown)
        << c.pressure << " after " << c.last << (c.onPage ? " on" : " off");

  // The width is bar * pressure / maximum, here 200 * 4096 / 8192 = 100. Pressure above the
  // maximum fills the bar and no more, and a maximum of 0 gives width 0 instead of a division by
  // zero. In the last check the product exceeds 32 bits, so it needs a wider type.
  EXPECT_EQ(PressureBarWidth(200, 4096, 8192), 100);
  EXPECT_EQ(PressureBarWidth(200, 8192, 8192), 200);
  EXPECT_EQ(PressureBarWidth(200, 9000, 8192), 200);
  EXPECT_EQ(PressureBarWidth(200, 4096, 0), 0);
  EXPECT_EQ(PressureBarWidth(200, 0xFFFFFFFF, 0xFFFFFFFF), 200);
}

TEST(PressureCurveGeometryTest, BackgroundByModel) {
  struct Case {
    uint16_t vendor, product;
    uint32_t background;
  };
  // The product number alone does not decide: 0x1001 gives 191 under vendor 0x6A1D but 287 under
  // 0x6A2E. An unknown pair gives 0, even where another vendor has that product number.
  const Case cases[] = {
      {0x6A1D, 0x0003, 298}, {0x6A1D, 0x0004, 298}, {0x6A1D, 0x0006, 193},
      {0x6A1D, 0x0001, 287}, {0x6A1D, 0x0005, 287}, {0x6A1D, 0x0008, 287},
      {0x6A1D, 0x1005, 287}, {0x6A1D, 0x1001, 191}, {0x6A1D, 0x1004, 191},
      {0x6A1D, 0x0002, 192}, {0x6A3B, 0x0047, 191}, {0x6A2E, 0x1001, 287},
      {0x6A2E, 0x1002, 192}, {0x1234, 0x0001, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PenPageBackground(c.vendor, c.product), c.background) << std::hex << c.vendor << " " << c.product;
}

}  // namespace
}  // namespace corv
