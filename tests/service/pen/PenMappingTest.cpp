/*
 * Checks how a raw tablet point becomes mouse, Ink and Wintab coordinates, using hand-made monitor
 * tables instead of the real display. Some tests go through the fixture's Map, which resolves the
 * screen mapping and output rectangles before calling MapPenPoint with a raw point. Others place
 * an already mapped point in Pen and call ComputeOutputCoords directly, to test the output stage
 * alone. Settings and Pen keep their values between calls in a test, so later expectations build
 * on earlier lines. The MouseCoordinate tests need no fixture and compare the conversion with two
 * models of how the system rounds.
 */
#include <gtest/gtest.h>

#include "PenTestSupport.h"
#include "service/pen/core/PenMapping.h"
#include "service/display/core/ScreenMap.h"
#include "shared/core/MonitorId.h"

namespace corv {
namespace {

using test::kMonitorA;
using test::kMonitorB;
using test::MakeTables;

class PenMappingTest : public ::testing::Test {
 protected:
  // Copies the tables into the fixture, so a temporary can be passed and env_.Monitors still
  // points at something that lives as long as the test.
  void UseTables(const MonitorTables& t) {
    tables_ = t;
    env_.Monitors = &tables_;
  }
  // Publishes the settings as the service does (resolved against the
  // tables), then maps one point.
  MapResult Map(uint32_t x, uint32_t y) {
    // UpdateScreenMap takes the tables by reference, so the null case has to skip it; MapPenPoint
    // still runs and reports NoMonitor.
    if (env_.Monitors != nullptr) UpdateScreenMap(tab_.Device, tab_.Settings, *env_.Monitors);
    ResolveOutputRects(tab_.Device, tab_.Settings, env_);
    // The mapping works in place: PenX and PenY hold the raw point before the call and the scaled
    // one after it, so they are set again for each call.
    tab_.Pen.PenX = x;
    tab_.Pen.PenY = y;
    return MapPenPoint(tab_.Context, env_);
  }

  test::TestTablet tab_;
  // Declared before env_, whose initializer takes the address of this member.
  MonitorTables tables_ = MakeTables({{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, kMonitorA}});
  PenEnvironment env_ = test::MakeEnvironment(&tables_);
};

TEST_F(PenMappingTest, WorkAreaScalesAndDropsPointsOutsideIt) {
  tab_.Settings.WorkLeft = 1000;
  tab_.Settings.WorkTop = 1000;
  tab_.Settings.WorkRight = 2000;
  tab_.Settings.WorkBottom = 2000;
  // The work area includes both of its edges, so 1000 to 2000 is 1001 units wide and the scaling
  // divides by 1001.
  ASSERT_EQ(Map(1500, 1500), MapResult::Mapped);
  EXPECT_EQ(tab_.Pen.PenX, 4995u);  // 500 * 10000 / 1001
  EXPECT_EQ(tab_.Pen.PenY, 2997u);  // 500 * 6000 / 1001
  EXPECT_EQ(Map(999, 1500), MapResult::OutsideWorkArea);
  EXPECT_STREQ(MapResultMessage(MapResult::OutsideWorkArea), "WorkareaActiveRect not in rect\n");
  // The far corner belongs to the area; one unit further, at 2001, is already outside.
  EXPECT_EQ(Map(2000, 2000), MapResult::Mapped);
  EXPECT_EQ(Map(2001, 1500), MapResult::OutsideWorkArea);
  // This point is outside the work area as well, so the result shows that the tablet's extent
  // takes precedence over the work area.
  EXPECT_EQ(Map(10001, 1500), MapResult::OutsideTablet);
  EXPECT_STREQ(MapResultMessage(MapResult::OutsideTablet), "WorkareaAvaibleRect not in rect\n");
}

TEST_F(PenMappingTest, LeftHandOrientationMirrorsTheWorkArea) {
  tab_.Settings.WorkLeft = 1000;
  tab_.Settings.WorkTop = 1000;
  tab_.Settings.WorkRight = 2000;
  tab_.Settings.WorkBottom = 2000;
  tab_.Settings.WorkOrientation = 180;
  // At 180 degrees the area is mirrored within the tablet: X runs from 10000 - 2000 = 8000 to
  // 10000 - 1000 = 9000, and Y from 6000 - 2000 = 4000 to 5000. The points 7999 and 9001 are one
  // unit beyond either side.
  EXPECT_EQ(Map(7999, 4500), MapResult::OutsideWorkArea);
  EXPECT_EQ(Map(9001, 4500), MapResult::OutsideWorkArea);
  // The corner nearest the tablet's origin now gives the largest output in both directions.
  ASSERT_EQ(Map(8000, 4000), MapResult::Mapped);
  EXPECT_EQ(tab_.Pen.PenX, 10000u);
  EXPECT_EQ(tab_.Pen.PenY, 6000u);
  ASSERT_EQ(Map(9000, 5000), MapResult::Mapped);
  // 1000 * 10000 / 1001 is 9990 in whole numbers, which leaves 10 rather than 0: the inclusive
  // width keeps the far edge from reaching the full range.
  EXPECT_EQ(tab_.Pen.PenX, 10000u - 1000u * 10000u / 1001u);
}

TEST_F(PenMappingTest, PenDisplayIgnoresTheWorkAreaSetting) {
  tab_.Device.IsPenDisplay = 1;
  tab_.Device.TabletMonitorNumber = 1514;
  tab_.Settings.WorkLeft = 5000;
  tab_.Settings.WorkRight = 6000;
  // With 5000 to 6000 in force, 100 would be outside; it maps because the whole tablet is used,
  // and the stored settings are reset to that range too.
  EXPECT_EQ(Map(100, 100), MapResult::Mapped);
  EXPECT_EQ(tab_.Settings.WorkLeft, 0u);
  EXPECT_EQ(tab_.Settings.WorkRight, 10000u);
}

TEST_F(PenMappingTest, CalibrationOfAPenDisplayOnItsOwnMonitor) {
  tab_.Device.IsPenDisplay = 1;
  tab_.Device.TabletMonitorNumber = 1514;
  tab_.Settings.bCalibrated = 1;
  tab_.Settings.kX = 2.0f;
  tab_.Settings.kcLX = 1.0f;
  ASSERT_EQ(Map(7000, 3000), MapResult::Mapped);
  EXPECT_EQ(tab_.Pen.PenX, 6000u * 10000u / 10001u);  // (2000 / 2 + 5000), then scaled
  tab_.Settings.kX = 0.5f;
  // Dividing by 0.5 doubles the distance from the centre: (0 - 5000) / 0.5 + 5000 = -5000, which
  // is off the tablet and is rejected instead of being clamped.
  EXPECT_EQ(Map(0, 3000), MapResult::CalibratedOutside);
  // Suspended, or factors that cannot be applied: the point stays.
  tab_.Settings.CalibrationSuspended = 1;
  ASSERT_EQ(Map(7000, 3000), MapResult::Mapped);
  EXPECT_EQ(tab_.Pen.PenX, 7000u * 10000u / 10001u);
  tab_.Settings.CalibrationSuspended = 0;
  // A factor of zero cannot be divided by, so calibration is skipped and the result equals the
  // suspended one.
  tab_.Settings.kX = 0.0f;
  tab_.Settings.kY = 0.0f;
  ASSERT_EQ(Map(7000, 3000), MapResult::Mapped);
  EXPECT_EQ(tab_.Pen.PenX, 7000u * 10000u / 10001u);
}

TEST_F(PenMappingTest, RotationOfTheTargetMonitor) {
  struct Case {
    uint32_t Orientation;
    uint32_t X, Y;  // before the work-area scaling
  } cases[] = {{0, 2500, 1500}, {1, 7500, 1500}, {2, 7500, 4500}, {3, 2500, 4500}};
  for (const Case& c : cases) {
    UseTables(MakeTables({{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, kMonitorA, c.Orientation}}));
    tab_.Settings.m_MonitorId = 1514;
    // Orientation 1 mirrors X (10000 - 2500 = 7500), 3 mirrors Y (6000 - 1500 = 4500) and 2
    // mirrors both. The work area is the full tablet here, 10001 by 6001 units inclusive, hence
    // the divisors below.
    ASSERT_EQ(Map(2500, 1500), MapResult::Mapped);
    EXPECT_EQ(tab_.Pen.PenX, c.X * 10000 / 10001) << c.Orientation;
    EXPECT_EQ(tab_.Pen.PenY, c.Y * 6000 / 6001) << c.Orientation;
  }
}

// One row of the output table: the screen mapping and application code to apply, the tablet point,
// and the expected value in each of the three output ranges.
struct OutputCase {
  const char* Name;
  uint32_t MonitorId;
  // Left empty except for SCREEN_MAP_PART; for a whole desktop or a chosen monitor the rectangle
  // comes from the tables.
  DesktopRect Stored;
  int32_t Code;
  uint32_t X, Y;  // mapped tablet point
  int32_t MouseX, MouseY;
  uint16_t InkX, InkY, WintabX, WintabY;
};

TEST_F(PenMappingTest, OutputCoordinatesForEveryScreenMapping) {
  const uint32_t idB = ComputeMonitorId(kMonitorB, 100);
  // Primary at 0, 0; monitor B right of it at 150 % scaling.
  MonitorTables scaled = MakeTables({{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, kMonitorA},
                                     {{1920, 0, 3200, 720}, {1920, 0, 3840, 1080}, kMonitorB}});
  MonitorTables side = MakeTables({{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, kMonitorA},
                                   {{1920, 0, 3840, 1080}, {1920, 0, 3840, 1080}, kMonitorB}});
  MonitorTables left = MakeTables({{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, kMonitorA},
                                   {{-1920, 0, 0, 1080}, {-1920, 0, 0, 1080}, kMonitorB}});
  struct Table {
    const MonitorTables* T;
    OutputCase C;
  } cases[] = {
      {&tables_, {"one monitor, whole", 0, {}, 0, 5000, 3000, 32768, 32768, 16383, 16383, 25000, 15000}},
      {&scaled, {"scaled monitor divides Wintab", 0, {}, 0, 7500, 3000, 98304, 32768, 24575, 16383, 25000, 10000}},
      {&scaled, {"code 2 keeps Wintab", 0, {}, 2, 7500, 3000, 98304, 32768, 24575, 16383, 37500, 15000}},
      {&left, {"monitor left of primary", 0, {}, 0, 2500, 3000, -32768, 32768, 8191, 16383, 12500, 15000}},
      {&side, {"one monitor of two", idB, {}, 0, 5000, 3000, 98304, 32768, 24575, 16383, 37500, 15000}},
      {&side, {"part of the primary", SCREEN_MAP_PART, {0, 0, 960, 540}, 0, 10000, 6000, 32768, 32768, 8191, 16383, 12500, 15000}},
  };
  // Worked row, "scaled monitor divides Wintab": 7500 of 10000 across a 3840 pixel desktop is
  // pixel 2880. Mouse is 2880 * 65536 / 1920 = 98304, beyond 65536 because the pixel is right of
  // the primary. Ink is 2880 / 3840 of 32767 = 24575. Wintab is 37500 of 50000, divided by the
  // monitor's scale of 1.5 to give 25000.
  for (const Table& t : cases) {
    const OutputCase& c = t.C;
    env_.Monitors = t.T;
    tab_.Settings.m_MonitorId = c.MonitorId;
    SetScreenMapRect(tab_.Settings, c.Stored);
    // The screen mapping has to be brought up to date before the rectangles are resolved from it.
    UpdateScreenMap(tab_.Device, tab_.Settings, *t.T);
    ResolveOutputRects(tab_.Device, tab_.Settings, env_);
    tab_.ApplicationCode = c.Code;
    // These are mapped units, so the work-area scaling and its loss of one unit do not enter the
    // expected values.
    tab_.Pen.PenX = c.X;
    tab_.Pen.PenY = c.Y;
    ComputeOutputCoords(tab_.Context, env_);
    EXPECT_EQ(tab_.Pen.Mouse.X, c.MouseX) << c.Name;
    EXPECT_EQ(tab_.Pen.Mouse.Y, c.MouseY) << c.Name;
    EXPECT_EQ(tab_.Pen.Ink.X, c.InkX) << c.Name;
    EXPECT_EQ(tab_.Pen.Ink.Y, c.InkY) << c.Name;
    EXPECT_EQ(tab_.Pen.Wintab.X, c.WintabX) << c.Name;
    EXPECT_EQ(tab_.Pen.Wintab.Y, c.WintabY) << c.Name;
  }
}

TEST_F(PenMappingTest, FineModeSpansItsRectangleOnlyOnceComputed) {
  env_.FineMode.On = true;  // no rectangle computed yet: maps as if off
  tab_.Pen.PenX = 5000;
  tab_.Pen.PenY = 3000;
  ComputeOutputCoords(tab_.Context, env_);
  EXPECT_EQ(tab_.Pen.Mouse.X, 32768);

  env_.FineMode.Rect = {100, 100, 500, 400};
  env_.FineMode.MonitorRect = {0, 0, 1920, 1080};
  ResolveOutputRects(tab_.Device, tab_.Settings, env_);
  ComputeOutputCoords(tab_.Context, env_);
  // The middle of 100 to 500 is pixel 300, and 300 * 65536 / 1920 = 10240 exactly. Down, 250 *
  // 65536 / 1080 = 15170.4 is rounded up to 15171, the first value that lands on pixel 250.
  EXPECT_EQ(tab_.Pen.Mouse.X, 10240);  // pixel 300 of 1920
  EXPECT_EQ(tab_.Pen.Mouse.Y, 15171);  // pixel 250 of 1080
  // Ink and Wintab span the monitor the rectangle lies on.
  EXPECT_EQ(tab_.Pen.Ink.X, 16383);
  EXPECT_EQ(tab_.Pen.Wintab.X, 25000);
}

// The rectangles are taken when the snapshot is resolved: a report maps by
// the published ones even if the settings it was built from change, and the
// next resolution brings the change in.
TEST_F(PenMappingTest, OutputRectanglesComeFromTheResolvedSnapshot) {
  auto resolve = [&] {
    UpdateScreenMap(tab_.Device, tab_.Settings, tables_);
    ResolveOutputRects(tab_.Device, tab_.Settings, env_);
  };
  auto mouseAtTheMiddle = [&] {
    tab_.Pen.PenX = 5000;
    tab_.Pen.PenY = 3000;
    ComputeOutputCoords(tab_.Context, env_);
    return std::pair<int32_t, int32_t>{tab_.Pen.Mouse.X, tab_.Pen.Mouse.Y};
  };
  tab_.Settings.m_MonitorId = SCREEN_MAP_PART;
  SetScreenMapRect(tab_.Settings, {0, 0, 960, 540});
  resolve();
  const std::pair<int32_t, int32_t> topLeftQuarter{16384, 16384};  // pixel 480, 270
  EXPECT_EQ(mouseAtTheMiddle(), topLeftQuarter);
  EXPECT_FALSE(env_.FineOutput.Resolved);  // no fine-mode rectangle yet

  SetScreenMapRect(tab_.Settings, {960, 540, 1920, 1080});
  EXPECT_EQ(mouseAtTheMiddle(), topLeftQuarter);  // still the published rectangle
  resolve();
  // The middle of the new rectangle is pixel 1440, 810, three quarters of the primary in both
  // directions.
  EXPECT_EQ(mouseAtTheMiddle(), (std::pair<int32_t, int32_t>{49152, 49152}));

  PenEnvironment none;
  ResolveOutputRects(tab_.Device, tab_.Settings, none);  // no tables: nothing to map by
  EXPECT_FALSE(none.Output.Resolved);
}

TEST_F(PenMappingTest, LargeTabletsAndNegativeOriginsStayInRange) {
  tab_.Device.MaxX = 300000;
  tab_.Device.MaxY = 200000;
  tab_.Settings.WorkRight = 300000;
  tab_.Settings.WorkBottom = 200000;
  UseTables(MakeTables({{{0, 0, 7680, 4320}, {0, 0, 7680, 4320}, kMonitorA},
                        {{-7680, -4320, 0, 0}, {-7680, -4320, 0, 0}, kMonitorB}}));
  // Products such as 300000 * 50000 exceed 32 bits, so a wrapped intermediate would show up as a
  // value outside these ranges.
  for (uint32_t x : {0u, 150000u, 300000u}) {
    ASSERT_EQ(Map(x, x * 2 / 3), MapResult::Mapped);
    EXPECT_LE(tab_.Pen.Ink.X, 32767);
    EXPECT_LE(tab_.Pen.Wintab.X, 50000);
    EXPECT_LE(tab_.Pen.Wintab.Y, 30000);
    EXPECT_GE(tab_.Pen.Mouse.X, -65536);  // pixel -7680, the first of the monitor left
    EXPECT_LE(tab_.Pen.Mouse.X, 65535);
  }
  // Set directly because Map cannot reach the end of the range: 300000 * 300000 / 300001 is
  // 299999. The end of the desktop is one past its last pixel and must be held at pixel 7679.
  tab_.Pen.PenX = 300000;
  tab_.Pen.PenY = 200000;
  ComputeOutputCoords(tab_.Context, env_);
  EXPECT_EQ(tab_.Pen.Ink.X, 32767);
  EXPECT_EQ(tab_.Pen.Wintab.X, 50000);
  EXPECT_EQ(tab_.Pen.Mouse.X, 65528);  // the last pixel, 7679 of 7680
}

TEST_F(PenMappingTest, DegenerateExtentsNeverDivideByZero) {
  EXPECT_EQ(Map(1, 1), MapResult::Mapped);
  env_.Monitors = nullptr;  // tables not built yet
  EXPECT_EQ(Map(1, 1), MapResult::NoMonitor);
  MonitorTables none;
  env_.Monitors = &none;
  EXPECT_EQ(Map(1, 1), MapResult::NoMonitor);
  // A tablet without extents and a desktop of zero size.
  MonitorTables flat = MakeTables({{{0, 0, 0, 0}, {0, 0, 0, 0}, kMonitorA}});
  env_.Monitors = &flat;
  tab_.Device.MaxX = 0;
  tab_.Device.MaxY = 0;
  tab_.Settings.WorkRight = 0;
  tab_.Settings.WorkBottom = 0;
  EXPECT_EQ(Map(0, 0), MapResult::Mapped);
  EXPECT_EQ(tab_.Pen.Ink.X, 0);
  tab_.Settings.m_MonitorId = SCREEN_MAP_PART;
  EXPECT_EQ(Map(0, 0), MapResult::Mapped);
  // An empty work area accepts no point.
  tab_.Device.MaxX = 100;
  tab_.Settings.WorkLeft = 50;
  tab_.Settings.WorkRight = 10;
  EXPECT_EQ(Map(20, 0), MapResult::OutsideWorkArea);
}

TEST_F(PenMappingTest, PressureZeroKeepsTiltAndOtherPressureFollowsTheCurve) {
  tab_.Pen.PenTiltX = 20;
  tab_.Pen.PenTiltY = -30;
  tab_.Pen.PenPressure = 4000;
  tab_.Device.MaxPressure = 8000;
  // Half of the maximum pressure gives half of 8191, rounded down to 4095.
  ApplyPenPressure(tab_.Context);
  EXPECT_EQ(tab_.Pen.Ink.Pressure, 4095);
  EXPECT_EQ(tab_.Pen.Wintab.Pressure, 4095);
  EXPECT_EQ(tab_.Pen.Wintab.TiltY, -30);
  tab_.Pen.PenTiltX = 5;
  // The new tilt of 5 arrives together with pressure 0 and must not replace the 20 stored by the
  // previous call.
  tab_.Pen.PenPressure = 0;
  ApplyPenPressure(tab_.Context);
  EXPECT_EQ(tab_.Pen.Ink.Pressure, 0);
  EXPECT_EQ(tab_.Pen.Ink.TiltX, 20);
}

// C++ division truncates toward zero, which would put -65280 / 65536 on pixel 0; this gives -1.
// The divisor must be positive.
int64_t DivideRoundingDown(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }

// The pixel the system puts an absolute value on: v * size / 65536 rounded
// down (an arithmetic shift), or rounded to the nearest.
int64_t PixelRoundedDown(int64_t v, int64_t size) { return DivideRoundingDown(v * size, 65536); }
// Adds half a pixel before rounding down; numerator and denominator are doubled to stay in whole
// numbers.
int64_t PixelRoundedToNearest(int64_t v, int64_t size) { return DivideRoundingDown(2 * v * size + 65536, 131072); }

TEST(MouseCoordinateTest, EveryDesktopPixelGetsTheSmallestValueThatLandsOnIt) {
  // Primary sizes that divide 65536 and those that do not, on a desktop that
  // reaches one primary width left of it and one beyond it.
  for (int64_t size : {1920, 1080, 1366, 768, 1024, 7}) {
    for (int64_t p = 2 * size - 1; p >= -size; --p) {
      const int64_t v = MouseCoordinate(p, size, -size, 2 * size);
      ASSERT_EQ(PixelRoundedDown(v, size), p) << "size " << size << ", pixel " << p << ", value " << v;
      ASSERT_EQ(PixelRoundedToNearest(v, size), p) << "size " << size << ", pixel " << p << ", value " << v;
      // One value less must fall on the pixel before, which proves the value is the smallest.
      // Pixel 0 is exempt because it is sent as 1, and 0 lands on it too.
      if (p != 0) ASSERT_EQ(PixelRoundedDown(v - 1, size), p - 1) << "size " << size << ", pixel " << p;
    }
  }
}

TEST(MouseCoordinateTest, EdgesAndClamping) {
  struct Case {
    const char* Name;
    // DesktopHigh is exclusive: with 3840, pixel 5000 is held at 3839, and 3839 * 65536 / 1920
    // rounded up is 131038. Rounding is upward for negative pixels as well, so -1 gives -34 from
    // -34.13.
    int64_t Pixel, Size, DesktopLow, DesktopHigh;
    int32_t Value;
  } cases[] = {
      {"pixel 0 is sent as 1", 0, 1920, 0, 1920, 1},
      {"last pixel across", 1919, 1920, 0, 1920, 65502},
      {"last pixel down", 1079, 1080, 0, 1080, 65476},
      {"size not dividing 65536", 1, 1366, 0, 1366, 48},
      {"one left of the primary", -1, 1920, -1920, 1920, -34},
      {"first pixel of the monitor left", -1920, 1920, -1920, 1920, -65536},
      {"past the far edge: the last pixel", 1920, 1920, 0, 1920, 65502},
      {"past a second monitor: its last pixel", 5000, 1920, 0, 3840, 131038},
      {"before the desktop: its first pixel", -3000, 1920, -1920, 1920, -65536},
      {"negative on a desktop starting at 0", -5, 1920, 0, 1920, 1},
      {"no primary size", 100, 0, 0, 1920, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MouseCoordinate(c.Pixel, c.Size, c.DesktopLow, c.DesktopHigh), c.Value) << c.Name;
  }
}

TEST_F(PenMappingTest, WintabFromCursorFollowsTheMonitorScale) {
  MonitorTables scaled = MakeTables({{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, kMonitorA},
                                     {{1920, 0, 3200, 720}, {1920, 0, 3840, 1080}, kMonitorB}});
  // Cursor positions use the first rectangle of each monitor, where this desktop is 3200 wide and
  // not 3840.
  WintabCoordsFromCursor(tab_.Context, scaled, 960, 540);
  EXPECT_EQ(tab_.Pen.Wintab.X, 15000);  // 50000 / 3200 * 960
  EXPECT_EQ(tab_.Pen.Wintab.Y, 15000);
  WintabCoordsFromCursor(tab_.Context, scaled, 2400, 300);
  EXPECT_EQ(tab_.Pen.Wintab.X, 25000);  // 37500 / 1.5
  // Code 1 multiplies by the monitor scale where the default divides, so the same cursor position
  // gives 56250 before it is limited.
  tab_.ApplicationCode = 1;
  WintabCoordsFromCursor(tab_.Context, scaled, 2400, 300);
  EXPECT_EQ(tab_.Pen.Wintab.X, 50000);  // 37500 * 1.5, held at the range
}

}  // namespace
}  // namespace corv
