/*
 * Builds monitor tables from made-up desktop layouts and checks them, then checks what
 * UpdateScreenMap does with a tablet's screen mapping over such tables. The first table holds the
 * monitors' logical rectangles and the second those of their display modes; in both, record 0
 * bounds the desktop and the monitors follow from record 1. UpdateScreenMap reads the tables and
 * writes its result into the device and settings passed to it, so each check builds its tables
 * first and starts from a fresh tablet.
 */
#include <gtest/gtest.h>

#include "PenTestSupport.h"
#include "service/display/core/ScreenMap.h"
#include "shared/core/MonitorId.h"

namespace corv {
namespace {

using test::kMonitorA;
using test::kMonitorB;
using test::kMonitorC;
using test::MakeTables;

uint32_t IdOf(const char16_t* s) { return ComputeMonitorId(s, 200); }

TEST(MonitorTableTest, TwoMonitorsWithOneLeftOfThePrimary) {
  MonitorTables t = MakeTables({{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, kMonitorA},
                                {{-1280, 0, 0, 1024}, {-1280, 0, 0, 1024}, kMonitorB}});
  EXPECT_EQ(t.MonitorCount, 2);
  // Smallest left and top, largest right and bottom: -1280 comes from the second monitor, 1920 and
  // 1080 from the first.
  EXPECT_EQ(t.First.Records[0].Rect, (DesktopRect{-1280, 0, 1920, 1080}));
  EXPECT_EQ(t.Second.Records[0].Rect, (DesktopRect{-1280, 0, 1920, 1080}));
  EXPECT_EQ(t.First.Records[2].Rect, (DesktopRect{-1280, 0, 0, 1024}));
  EXPECT_EQ(t.Second.Records[2].Rect, (DesktopRect{-1280, 0, 0, 1024}));
  // The key ABC1234 gives 1514, each unit times its place counted from 1: 65*1 + 66*2 + 67*3 +
  // 49*4 + 50*5 + 51*6 + 52*7.
  EXPECT_EQ(t.First.Records[1].MonitorId, 1514u);
  EXPECT_EQ(t.Second.Records[2].MonitorId, IdOf(kMonitorB));
  EXPECT_EQ(t.First.Records[2].Scale, 1.0);
  EXPECT_EQ(std::u16string(t.Second.Records[2].Name), u"\\\\.\\DISPLAY2");
  EXPECT_EQ(t.PrimaryWidth, 1920);
}

TEST(MonitorTableTest, ThreeMonitorsAboveAndRightWithScaleAndRotation) {
  // Monitor 2 runs at 150 %: its logical rectangle is 2/3 of its mode.
  // Monitor 3 stands above the primary, turned by 90 degrees.
  MonitorTables t = MakeTables({{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, kMonitorA},
                                {{1920, 0, 3200, 720}, {1920, 0, 3840, 1080}, kMonitorB},
                                {{0, -1920, 1080, 0}, {0, -1920, 1080, 0}, kMonitorC, 1}});
  EXPECT_EQ(t.MonitorCount, 3);
  // Mode width over logical width: 1920 / 1280 = 1.5. Both tables carry the same scale.
  EXPECT_DOUBLE_EQ(t.First.Records[2].Scale, 1.5);
  EXPECT_DOUBLE_EQ(t.Second.Records[2].Scale, 1.5);
  EXPECT_EQ(t.Second.Records[3].Mode.Orientation, 1u);
  // The second table's record 0 bounds the display modes together with 0, 0.
  EXPECT_EQ(t.Second.Records[0].Rect, (DesktopRect{0, -1920, 3840, 1080}));
  // Here the right edge is the logical 3200, not the 3840 of the mode.
  EXPECT_EQ(t.First.Records[0].Rect, (DesktopRect{0, -1920, 3200, 1080}));
}

TEST(MonitorTableTest, AtMostNineMonitorsAndAdaptersWithoutModeAreSkipped) {
  MonitorLayout layout;
  layout.VirtualScreen = {0, 0, 12 * 100, 100};
  for (int i = 0; i < 12; ++i) {
    LayoutMonitor m;
    m.Rect = {i * 100, 0, i * 100 + 100, 100};
    layout.Monitors.push_back(m);
    LayoutAdapter a;
    a.HasMode = i != 0;  // the first adapter has no current settings
    // Position, then width and height, unlike Rect above, which holds edges.
    a.Mode = {i * 100, 0, 100, 100, 0};
    layout.Adapters.push_back(a);
  }
  MonitorTables t;
  BuildMonitorTables(layout, t);
  // Twelve monitors and eleven usable adapters are both more than the tables take.
  EXPECT_EQ(t.MonitorCount, 9);
  // Adapter 0 skipped: record 1 comes from adapter 1.
  EXPECT_EQ(t.Second.Records[1].Rect.Left, 100);
  EXPECT_EQ(t.Second.Records[9].Rect.Left, 900);
  // A monitor of zero width cannot give a scale: it stays 1.0.
  layout.Monitors[0].Rect = {0, 0, 0, 0};
  // With the mode flags set, a missing mode cannot be the reason the scale stays 1.0.
  layout.Monitors[0].HasMode = true;
  layout.Adapters[0].HasMode = true;
  BuildMonitorTables(layout, t);
  EXPECT_EQ(t.First.Records[1].Scale, 1.0);
}

// One row: the tablet's state before UpdateScreenMap, then the identifier and rectangle expected
// in its settings afterwards.
struct ScreenMapCase {
  const char* Name;
  bool PenDisplay;
  uint32_t MonitorId;
  DesktopRect Stored;
  uint32_t TabletMonitorNumber;
  uint32_t ExpectId;
  DesktopRect ExpectRect;
};

TEST(MonitorTableTest, UpdateScreenMapResolvesEveryScreenId) {
  // The second monitor is scaled so that its right edge tells the tables apart: 3200 is logical,
  // 3840 is the display mode.
  MonitorTables t = MakeTables({{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, kMonitorA},
                                {{1920, 0, 3200, 720}, {1920, 0, 3840, 1080}, kMonitorB}});
  const uint32_t b = IdOf(kMonitorB);
  // An identifier that matches no monitor falls back to the whole desktop for an ordinary tablet,
  // but to the first monitor, 1514, for a pen display. A pen display goes by TabletMonitorNumber,
  // and its stored identifier is overwritten.
  const ScreenMapCase cases[] = {
      {"whole desktop", false, SCREEN_MAP_ALL, {1, 2, 3, 4}, 0, 0, {0, 0, 3200, 1080}},
      {"part keeps its rectangle", false, SCREEN_MAP_PART, {10, 20, 300, 400}, 0, 1, {10, 20, 300, 400}},
      // One monitor: the rectangle of its display mode.
      {"one monitor", false, b, {}, 0, b, {1920, 0, 3840, 1080}},
      {"monitor gone", false, 4242, {}, 0, 0, {0, 0, 3200, 1080}},
      {"pen display on its own monitor", true, SCREEN_MAP_ALL, {}, b, b, {1920, 0, 3840, 1080}},
      {"pen display, monitor gone", true, 4242, {}, 999, 1514, {0, 0, 1920, 1080}},
  };
  for (const ScreenMapCase& c : cases) {
    test::TestTablet tab;
    tab.Device.IsPenDisplay = c.PenDisplay;
    tab.Device.TabletMonitorNumber = c.TabletMonitorNumber;
    tab.Settings.m_MonitorId = c.MonitorId;
    SetScreenMapRect(tab.Settings, c.Stored);
    UpdateScreenMap(tab.Device, tab.Settings, t);
    EXPECT_EQ(tab.Settings.m_MonitorId, c.ExpectId) << c.Name;
    EXPECT_EQ(ScreenMapRect(tab.Settings), c.ExpectRect) << c.Name;
  }
}

TEST(MonitorTableTest, PenDisplayTakesItsMonitorNameAndWholeSurface) {
  MonitorTables t = MakeTables({{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, kMonitorA},
                                {{1920, 0, 3840, 1080}, {1920, 0, 3840, 1080}, kMonitorB}});
  test::TestTablet tab;
  tab.Device.IsPenDisplay = 1;
  tab.Device.TabletMonitorNumber = IdOf(kMonitorB);
  // A value other than zero, so that the reset to the whole surface shows.
  tab.Settings.WorkLeft = 500;
  UpdateScreenMap(tab.Device, tab.Settings, t);
  EXPECT_EQ(std::u16string(tab.Device.MonitorName), u"\\\\.\\DISPLAY2");
  EXPECT_EQ(tab.Settings.WorkLeft, 0u);
  EXPECT_EQ(tab.Settings.WorkRight, tab.Device.MaxX);
}

TEST(MonitorTableTest, PenDisplayWithAnAlternateMonitorIdFindsItsMonitor) {
  // A monitor whose identifier is 431 (one key unit of value 431).
  MonitorTables t = MakeTables({{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, kMonitorA},
                                {{1920, 0, 3840, 1080}, {1920, 0, 3840, 1080}, u"MONITOR\\\u01AF\\x"}});
  // The rest depends on this identifier, so the test stops here if it differs.
  ASSERT_EQ(t.Second.Records[2].MonitorId, 431u);
  for (uint16_t product : {0x1001, 0x1002}) {
    test::TestTablet tab;
    tab.Device.VendorId = 0x6A1D;
    tab.Device.ProductId = product;
    tab.Device.IsPenDisplay = 1;
    // 473 matches neither monitor, so finding the second one depends on the number being replaced
    // by 431.
    tab.Device.TabletMonitorNumber = 473;
    UpdateScreenMap(tab.Device, tab.Settings, t);
    if (product == 0x1001) {
      EXPECT_EQ(tab.Device.TabletMonitorNumber, 431u);
      EXPECT_EQ(tab.Settings.m_MonitorId, 431u);
      EXPECT_EQ(ScreenMapRect(tab.Settings), (DesktopRect{1920, 0, 3840, 1080}));
    } else {
      // Other models keep their number; their monitor is not found.
      EXPECT_EQ(tab.Device.TabletMonitorNumber, 473u);
      EXPECT_EQ(tab.Settings.m_MonitorId, 1514u);
    }
  }
}

}  // namespace
}  // namespace corv
