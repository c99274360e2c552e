// The monitor tables over scripted monitor layouts, and over the one monitor
// Xvfb has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/display/MonitorTables.h"
#include "shared/core/MonitorId.h"
#include "shared/win/WideText.h"

namespace corv {
namespace {

struct ScriptedAdapter {
  std::wstring name;
  bool attached;
  RECT rect;  // position and size of the current mode
  std::wstring monitorId;  // DeviceID of its first monitor; empty: none
};

// Answers the table builder's questions from public fields, which a test has to fill before it
// calls EnumerateMonitors.
class ScriptedMonitorSource : public MonitorSource {
 public:
  RECT virtualScreen{};
  std::vector<RECT> monitors;
  std::vector<ScriptedAdapter> adapters;

  RECT VirtualScreen() override { return virtualScreen; }
  std::vector<RECT> MonitorRects(size_t limit) override {
    std::vector<RECT> rects = monitors;
    // Keeps the promise to return no more than the caller has room for.
    if (rects.size() > limit) rects.resize(limit);
    return rects;
  }
  bool Adapter(DWORD index, DISPLAY_DEVICEW& adapter) override {
    if (index >= adapters.size()) return false;
    adapter = DISPLAY_DEVICEW{};
    adapter.cb = sizeof adapter;
    // DeviceName holds 32 characters. Copying at most 31 into the cleared structure keeps a
    // terminating zero; the 127 used for DeviceID below does the same for its 128.
    wcsncpy(adapter.DeviceName, adapters[index].name.c_str(), 31);
    return true;
  }
  bool CurrentMode(const wchar_t* name, DEVMODEW& mode) override {
    const ScriptedAdapter* a = Find(name);
    // A detached adapter has no current mode, yet FirstMonitor still reports its monitor. The
    // tables therefore cannot go by the monitor alone to decide whether an adapter counts.
    if (!a || !a->attached) return false;
    mode = DEVMODEW{};
    mode.dmSize = sizeof mode;
    // A mode carries position and size, not edges: a rectangle from -1280 to 0 becomes x = -1280
    // with width 1280.
    mode.dmPosition = POINTL{a->rect.left, a->rect.top};
    mode.dmPelsWidth = a->rect.right - a->rect.left;
    mode.dmPelsHeight = a->rect.bottom - a->rect.top;
    mode.dmDisplayFrequency = 60;
    return true;
  }
  bool FirstMonitor(const wchar_t* name, DISPLAY_DEVICEW& monitor) override {
    const ScriptedAdapter* a = Find(name);
    if (!a || a->monitorId.empty()) return false;
    monitor = DISPLAY_DEVICEW{};
    monitor.cb = sizeof monitor;
    wcsncpy(monitor.DeviceID, a->monitorId.c_str(), 127);
    return true;
  }

 private:
  const ScriptedAdapter* Find(const wchar_t* name) const {
    for (const ScriptedAdapter& a : adapters) {
      if (a.name == name) return &a;
    }
    return nullptr;
  }
};

std::wstring DisplayName(int i) { return L"\\\\.\\DISPLAY" + std::to_wstring(i); }

void ExpectRect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom) {
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.top, top);
  EXPECT_EQ(r.right, right);
  EXPECT_EQ(r.bottom, bottom);
}

// Computes the expected id from the full DeviceID, so the tests compare against the shared
// function rather than fixed numbers.
uint32_t ServiceMonitorId(const std::wstring& deviceId) {
  return ComputeMonitorId(Utf16(deviceId.c_str()), deviceId.size());
}

// Entry 0 of both tables describes the whole desktop and the monitors start at entry 1, so with
// one monitor the two entries have equal rectangles.
TEST(MonitorTablesTest, OneMonitorAtTheOrigin) {
  ScriptedMonitorSource source;
  source.virtualScreen = RECT{0, 0, 1920, 1080};
  source.monitors = {RECT{0, 0, 1920, 1080}};
  const std::wstring id = L"MONITOR\\QZV2401\\{4d36e96e-e325-11ce-bfc1-08002be10318}\\0000";
  source.adapters = {{DisplayName(1), true, RECT{0, 0, 1920, 1080}, id}};
  MonitorTables tables;
  tables.EnumerateMonitors(source);

  EXPECT_EQ(tables.MonitorCount, 1);
  ExpectRect(tables.LogicalMonitorTable[0].Rect, 0, 0, 1920, 1080);
  ExpectRect(tables.LogicalMonitorTable[1].Rect, 0, 0, 1920, 1080);
  ExpectRect(tables.PhysicalMonitorTable[0].Rect, 0, 0, 1920, 1080);
  ExpectRect(tables.PhysicalMonitorTable[1].Rect, 0, 0, 1920, 1080);
  // The hardware id is the part of the DeviceID between its first and second backslash.
  EXPECT_EQ(tables.PhysicalMonitorTable[1].HardwareId, L"QZV2401");
  EXPECT_EQ(tables.LogicalMonitorTable[1].HardwareId, L"QZV2401");
  // The same id as the service computes for this monitor.
  EXPECT_EQ(tables.PhysicalMonitorTable[1].MonitorId, ServiceMonitorId(id));
  EXPECT_NE(tables.PhysicalMonitorTable[1].MonitorId, 0u);
  EXPECT_EQ(tables.LogicalMonitorTable[1].MonitorId, tables.PhysicalMonitorTable[1].MonitorId);
  EXPECT_EQ(tables.PhysicalMonitorTable[0].MonitorId, 0u);
  EXPECT_EQ(tables.PhysicalMonitorTable[1].DisplayMode.dmDisplayFrequency, 60u);
  EXPECT_EQ(tables.FindPhysicalMonitor(ServiceMonitorId(id)), 1);
  // 0 means not found. It is also the index of the desktop entry, so a caller must check for it
  // before treating the result as a monitor.
  EXPECT_EQ(tables.FindPhysicalMonitor(12345), 0);
}

// The detached second adapter takes no entry, so the third adapter becomes monitor 2. The monitor
// left of the primary has negative coordinates, which the desktop entry has to include.
TEST(MonitorTablesTest, SecondMonitorLeftOfThePrimaryAndADetachedAdapter) {
  ScriptedMonitorSource source;
  source.virtualScreen = RECT{-1280, 0, 1920, 1080};
  source.monitors = {RECT{0, 0, 1920, 1080}, RECT{-1280, 0, 0, 1024}};
  source.adapters = {
      {DisplayName(1), true, RECT{0, 0, 1920, 1080}, L"MONITOR\\AAA0001\\x"},
      {DisplayName(2), false, RECT{}, L"MONITOR\\DETACHD\\x"},
      {DisplayName(3), true, RECT{-1280, 0, 0, 1024}, L"MONITOR\\BBB0002\\x"},
  };
  MonitorTables tables;
  tables.EnumerateMonitors(source);

  EXPECT_EQ(tables.MonitorCount, 2);
  ExpectRect(tables.PhysicalMonitorTable[0].Rect, -1280, 0, 1920, 1080);
  ExpectRect(tables.LogicalMonitorTable[0].Rect, -1280, 0, 1920, 1080);
  ExpectRect(tables.PhysicalMonitorTable[2].Rect, -1280, 0, 0, 1024);
  ExpectRect(tables.LogicalMonitorTable[2].Rect, -1280, 0, 0, 1024);
  EXPECT_EQ(tables.PhysicalMonitorTable[2].HardwareId, L"BBB0002");
  EXPECT_EQ(tables.FindPhysicalMonitor(ServiceMonitorId(L"MONITOR\\BBB0002\\x")), 2);
  // The skipped adapter's monitor has an id, but looking it up finds nothing.
  EXPECT_EQ(tables.FindPhysicalMonitor(ServiceMonitorId(L"MONITOR\\DETACHD\\x")), 0);
}

// Eleven monitors side by side, each 1000 wide, overfill the nine places after the desktop entry.
// The first has no DeviceID.
TEST(MonitorTablesTest, AtMostNineMonitorsAndMonitorsWithoutIdMatchNothing) {
  ScriptedMonitorSource source;
  source.virtualScreen = RECT{0, 0, 1000 * 11, 100};
  for (int i = 0; i < 11; ++i) {
    const RECT r{1000 * i, 0, 1000 * (i + 1), 100};
    source.monitors.push_back(r);
    source.adapters.push_back({DisplayName(i + 1), true, r, i == 0 ? L"" : L"MONITOR\\" + std::to_wstring(1000000 + i) + L"\\0"});
  }
  MonitorTables tables;
  tables.EnumerateMonitors(source);
  EXPECT_EQ(tables.MonitorCount, 9);
  // The desktop entry of the physical table spans only the nine monitors kept, ending at 9000, not
  // the 11000 that the source reports as its virtual screen.
  ExpectRect(tables.PhysicalMonitorTable[0].Rect, 0, 0, 9000, 100);
  ExpectRect(tables.LogicalMonitorTable[9].Rect, 8000, 0, 9000, 100);
  EXPECT_EQ(tables.PhysicalMonitorTable[1].MonitorId, 0u);  // no monitor on the first adapter
  EXPECT_EQ(tables.PhysicalMonitorTable[1].HardwareId, L"");
  // Monitor 1 has id 0 because its id is unknown. Searching for 0 must not return it, or any
  // unidentified monitor would match.
  EXPECT_EQ(tables.FindPhysicalMonitor(0), 0);
}

// The source still reports one monitor rectangle here, but without an adapter nothing is counted
// and the physical desktop entry stays empty.
TEST(MonitorTablesTest, NoAdapterGivesNoMonitors) {
  ScriptedMonitorSource source;
  source.virtualScreen = RECT{0, 0, 800, 600};
  source.monitors = {RECT{0, 0, 800, 600}};
  MonitorTables tables;
  tables.EnumerateMonitors(source);
  EXPECT_EQ(tables.MonitorCount, 0);
  ExpectRect(tables.PhysicalMonitorTable[0].Rect, 0, 0, 0, 0);
}

// Asks the running system, so it passes only on a display with a single 1920 x 1080 monitor at the
// origin. The count is asserted first because the rectangles mean nothing if it differs.
TEST(MonitorTablesTest, TheSystemsMonitor) {
  SystemMonitorSource source;
  MonitorTables tables;
  tables.EnumerateMonitors(source);
  ASSERT_EQ(tables.MonitorCount, 1);
  ExpectRect(tables.LogicalMonitorTable[0].Rect, 0, 0, 1920, 1080);
  ExpectRect(tables.LogicalMonitorTable[1].Rect, 0, 0, 1920, 1080);
  ExpectRect(tables.PhysicalMonitorTable[1].Rect, 0, 0, 1920, 1080);
  ExpectRect(tables.PhysicalMonitorTable[0].Rect, 0, 0, 1920, 1080);
}

}  // namespace
}  // namespace corv
