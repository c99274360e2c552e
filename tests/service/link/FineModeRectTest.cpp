#include "service/display/core/FineModeRect.h"

#include <gtest/gtest.h>

namespace corv::wire {

bool operator==(const WireRect& a, const WireRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::ostream& operator<<(std::ostream& os, const WireRect& r) {
  return os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

}  // namespace corv::wire

namespace corv {
namespace {

using wire::WireRect;

// Two monitors of different heights side by side; the right one is scaled
// 150 % (its logical extent is two thirds of its display mode).
const WireRect kLogical[] = {{0, 0, 3200, 1080}, {0, 0, 1920, 1080}, {1920, 0, 3200, 720}};
const WireRect kPhysical[] = {{0, 0, 3840, 1080}, {0, 0, 1920, 1080}, {1920, 0, 3840, 1080}};

TEST(FineModeRectTest, WindowAroundTheCursorOnItsMonitor) {
  struct Case {
    const char* what;
    int32_t x, y;
    WireRect monitor;
    WireRect fine;
  };
  const Case cases[] = {
      {"unscaled, far from the edges", 960, 540, kPhysical[1], {800, 435, 1120, 645}},
      {"clamped at the left and top", 10, 5, kPhysical[1], {0, 0, 320, 210}},
      {"clamped at the right and bottom", 1915, 1079, kPhysical[1], {1600, 870, 1920, 1080}},
      // w = 320 * 1280 / 1920 = 213 (odd): 212 wide around the cursor, 213 at an edge
      {"scaled, odd width", 2500, 300, kPhysical[2], {2394, 230, 2606, 370}},
      {"scaled, clamped at the left", 1921, 300, kPhysical[2], {1920, 230, 2133, 370}},
      // Below the right monitor, on none: the whole desktop, unscaled by height
      {"on no monitor", 2500, 900, kPhysical[0], {2367, 795, 2633, 1005}},
  };
  for (const Case& c : cases) {
    wire::FineModeRects r = ComputeFineModeRects(c.x, c.y, kLogical, kPhysical, 3);
    EXPECT_EQ(r.MonitorRect, c.monitor) << c.what;
    EXPECT_EQ(r.FineRect, c.fine) << c.what;
  }
}

TEST(FineModeRectTest, WiderThanItsMonitorEndsAtTheRightEdge) {
  const WireRect narrow[] = {{0, 0, 200, 100}, {0, 0, 200, 100}};
  wire::FineModeRects r = ComputeFineModeRects(100, 50, narrow, narrow, 2);
  EXPECT_EQ(r.FineRect, (WireRect{-120, -110, 200, 100}));
}

TEST(FineModeRectTest, EmptyDisplayModeDoesNotDivideByZero) {
  const WireRect logical[] = {{0, 0, 1000, 1000}, {0, 0, 1000, 1000}};
  const WireRect physical[] = {{0, 0, 0, 0}, {0, 0, 0, 0}};
  wire::FineModeRects r = ComputeFineModeRects(500, 500, logical, physical, 2);
  EXPECT_EQ(r.FineRect, (WireRect{340, 395, 660, 605}));
}

}  // namespace
}  // namespace corv
