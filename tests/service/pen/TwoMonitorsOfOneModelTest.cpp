// Two monitors of one model share their MonitorId; the stored screen-map
// rectangle tells which of them a tablet is mapped onto. Each monitor of the
// pair must map exactly as it would if its model were its own.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "PenTestSupport.h"
#include "service/display/core/MonitorSwitch.h"
#include "service/display/core/ScreenMap.h"
#include "service/pen/core/PenMapping.h"
#include "shared/core/MonitorId.h"

namespace corv::two_monitors_test {

// Rectangles compare as text: a failure shows the edges.
std::string Text(const DesktopRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
         std::to_string(r.Bottom);
}

// What a tablet's pen produces at one point, after the whole mapping.
struct Outputs {
  uint32_t PenX, PenY;
  int32_t MouseX, MouseY;
  uint16_t InkX, InkY, WintabX, WintabY;
  bool operator==(const Outputs&) const = default;
};

void PrintTo(const Outputs& o, std::ostream* out) {
  *out << "pen " << o.PenX << "," << o.PenY << " mouse " << o.MouseX << "," << o.MouseY << " ink " << o.InkX << ","
       << o.InkY << " wintab " << o.WintabX << "," << o.WintabY;
}

using test::kMonitorA;
using test::kMonitorB;
using test::MakeTables;

constexpr const char16_t* kTwin = u"MONITOR\\Default_Monitor\\{4d36e96e}\\0001";
const uint32_t kTwinId = ComputeMonitorId(kTwin, 100);

constexpr DesktopRect kLeft{0, 0, 1920, 1080};
constexpr DesktopRect kRight{1920, 0, 3200, 1024};

// The layout of the two-monitor tests: 1920x1080 and 1280x1024 to its right.
MonitorTables Twins() { return MakeTables({{kLeft, kLeft, kTwin}, {kRight, kRight, kTwin}}); }

// Monitor 2 at 150 % display scaling and turned by 90 degrees: the first
// (logical) and second (display-mode) tables differ, and so do the monitors'
// rotations.
MonitorTables Scaled(const char16_t* one, const char16_t* two) {
  return MakeTables({{kLeft, kLeft, one, 0}, {{1920, 0, 2773, 683}, kRight, two, 1}});
}

struct ResolveCase {
  const char* Name;
  bool PenDisplay;
  uint32_t MonitorId;
  DesktopRect Stored;
  DesktopRect ExpectRect;
  const char16_t* ExpectName;  // the pen display's monitor
};

TEST(TwoMonitorsOfOneModel, ScreenMapResolvesToTheMonitorOfTheStoredRectangle) {
  const MonitorTables twins = Twins();
  ASSERT_EQ(twins.First.Records[1].MonitorId, twins.First.Records[2].MonitorId);
  const ResolveCase cases[] = {
      {"monitor 2 by its rectangle", false, kTwinId, kRight, kRight, nullptr},
      {"monitor 1 by its rectangle", false, kTwinId, kLeft, kLeft, nullptr},
      {"no monitor's rectangle: the first", false, kTwinId, {0, 0, 3200, 1080}, kLeft, nullptr},
      {"pen display on monitor 2", true, kTwinId, kRight, kRight, u"\\\\.\\DISPLAY2"},
      {"pen display on monitor 1", true, kTwinId, kLeft, kLeft, u"\\\\.\\DISPLAY1"},
      {"pen display, whole desktop: the first", true, SCREEN_MAP_ALL, {0, 0, 3200, 1080}, kLeft,
       u"\\\\.\\DISPLAY1"},
  };
  for (const ResolveCase& c : cases) {
    test::TestTablet tab;
    tab.Device.IsPenDisplay = c.PenDisplay;
    tab.Device.TabletMonitorNumber = c.PenDisplay ? kTwinId : 0;
    tab.Settings.m_MonitorId = c.MonitorId;
    SetScreenMapRect(tab.Settings, c.Stored);
    UpdateScreenMap(tab.Device, tab.Settings, twins);
    EXPECT_EQ(tab.Settings.m_MonitorId, kTwinId) << c.Name;
    EXPECT_EQ(Text(ScreenMapRect(tab.Settings)), Text(c.ExpectRect)) << c.Name;
    if (c.ExpectName) EXPECT_EQ(std::u16string(tab.Device.MonitorName), c.ExpectName) << c.Name;
  }

  // The logical rectangle of a scaled monitor also names it (the switch to
  // the first monitor stores that one); it resolves to its display mode's.
  const MonitorTables scaled = Scaled(kTwin, kTwin);
  test::TestTablet tab;
  tab.Settings.m_MonitorId = kTwinId;
  SetScreenMapRect(tab.Settings, scaled.First.Records[2].Rect);
  UpdateScreenMap(tab.Device, tab.Settings, scaled);
  EXPECT_EQ(Text(ScreenMapRect(tab.Settings)), Text(kRight));
}

// Publishes the mapping onto `monitorId` with the stored rectangle as the
// service does (resolved, output rectangles taken), then maps one point.
Outputs MapOnto(const MonitorTables& tables, uint32_t monitorId, const DesktopRect& stored, uint32_t x,
                uint32_t y) {
  test::TestTablet tab;
  PenEnvironment env = test::MakeEnvironment(&tables);
  tab.Settings.m_MonitorId = monitorId;
  SetScreenMapRect(tab.Settings, stored);
  UpdateScreenMap(tab.Device, tab.Settings, tables);
  ResolveOutputRects(tab.Device, tab.Settings, env);
  tab.Pen.PenX = x;
  tab.Pen.PenY = y;
  EXPECT_EQ(MapPenPoint(tab.Context, env), MapResult::Mapped);
  return {tab.Pen.PenX,  tab.Pen.PenY,  tab.Pen.Mouse.X,  tab.Pen.Mouse.Y,
          tab.Pen.Ink.X, tab.Pen.Ink.Y, tab.Pen.Wintab.X, tab.Pen.Wintab.Y};
}

TEST(TwoMonitorsOfOneModel, EachMapsAsAMonitorOfItsOwnModelWould) {
  // The rotation record and the reference record of the outputs must be the
  // monitor the screen map was resolved to.
  const MonitorTables twins = Scaled(kTwin, kTwin);
  const MonitorTables distinct = Scaled(kMonitorA, kMonitorB);
  const uint32_t idOf[] = {0, ComputeMonitorId(kMonitorA, 100), ComputeMonitorId(kMonitorB, 100)};
  const struct {
    uint32_t X, Y;
  } points[] = {{0, 0}, {2500, 1500}, {10000, 6000}, {7000, 500}};
  for (int monitor : {1, 2}) {
    const DesktopRect stored = twins.Second.Records[monitor].Rect;
    for (const auto& p : points) {
      const Outputs expected = MapOnto(distinct, idOf[monitor], stored, p.X, p.Y);
      const Outputs got = MapOnto(twins, kTwinId, stored, p.X, p.Y);
      EXPECT_EQ(got, expected) << "monitor " << monitor << " at " << p.X << "," << p.Y;
    }
  }
}

TEST(TwoMonitorsOfOneModel, MonitorSwitchGoesToTheOtherMonitorAndBack) {
  const MonitorTables twins = Twins();
  MonitorSpan first[kMonitorRecords];
  MonitorSpan second[kMonitorRecords];
  for (int i = 0; i <= twins.MonitorCount; ++i) {
    const MonitorRecord& f = twins.First.Records[i];
    const MonitorRecord& s = twins.Second.Records[i];
    first[i] = {f.Rect.Left, f.Rect.Top, f.Rect.Right, f.Rect.Bottom, f.MonitorId};
    second[i] = {s.Rect.Left, s.Rect.Top, s.Rect.Right, s.Rect.Bottom, s.MonitorId};
  }
  const struct {
    int32_t CursorX, CursorY;
    DesktopRect Expect;
  } cases[] = {{960, 540, kRight}, {2560, 512, kLeft}};
  test::TestTablet tab;
  tab.Settings.m_MonitorId = kTwinId;
  SetScreenMapRect(tab.Settings, kLeft);
  for (const auto& c : cases) {
    MonitorSpan target;
    ASSERT_TRUE(FindNextMonitor(c.CursorX, c.CursorY, first, second, twins.MonitorCount, &target));
    MapOntoMonitor(tab.Settings, target.MonitorId, {target.Left, target.Top, target.Right, target.Bottom});
    UpdateScreenMap(tab.Device, tab.Settings, twins);  // as publishing the switch does
    EXPECT_EQ(tab.Settings.m_MonitorId, kTwinId);
    EXPECT_EQ(Text(ScreenMapRect(tab.Settings)), Text(c.Expect)) << "cursor at " << c.CursorX << "," << c.CursorY;
  }
}

}  // namespace corv::two_monitors_test
