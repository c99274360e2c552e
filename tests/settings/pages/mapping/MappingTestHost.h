// What the mapping page's Wine tests share: a host that holds the tablets'
// mirrors and the monitor tables over a recorded settings link, a monitor
// control that records every call, and a window for the page to live in.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "settings/core/DeviceMirror.h"
#include "settings/display/MonitorTables.h"
#include "settings/pages/mapping/MappingHost.h"
#include "settings/pages/mapping/MonitorControl.h"
#include "tests/settings/core/FakeSettingsLink.h"

namespace corv::test {

constexpr uint64_t kTablet = 0x51;
constexpr uint64_t kPenDisplay = 0x52;
constexpr uint32_t kPenDisplayMonitor = 4242;

// Every call the dialogs make on the monitor, as text.
class RecordedMonitorControl : public MonitorControl {
 public:
  std::vector<std::string> calls;
  bool answers = true;  // the system gives physical monitors
  uint32_t temperature = 3;
  MonitorRange gains[3] = {{0, 60, 120}, {0, 50, 100}, {0, 50, 100}};
  MonitorRange brightness{0, 80, 100};
  MonitorRange contrast{0, 40, 100};
  bool held = false;

  bool LoadPhysicalMonitors(const RECT& r) override {
    ReleasePhysicalMonitors();
    calls.push_back("load " + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
                    "," + std::to_string(r.bottom));
    held = answers;
    return held;
  }
  void ReleasePhysicalMonitors() override {
    if (!held) return;
    calls.push_back("release");
    held = false;
  }
  bool HasPhysicalMonitor() const override { return held; }
  std::wstring LoadError() const override { return held ? L"" : L"not implemented"; }
  bool GetColorTemperature(uint32_t& t) override {
    t = temperature;
    return held;
  }
  bool GetGain(uint32_t type, MonitorRange& r) override {
    r = gains[type];
    return held;
  }
  bool GetBrightness(MonitorRange& r) override {
    r = brightness;
    return held;
  }
  bool GetContrast(MonitorRange& r) override {
    r = contrast;
    return held;
  }
  bool SetVcpFeature(uint8_t code, uint32_t value) override {
    char text[32];
    snprintf(text, sizeof text, "vcp %02X=%u", code, value);
    calls.push_back(text);
    return held;
  }
  bool SetBrightness(uint32_t value) override {
    calls.push_back("brightness " + std::to_string(value));
    return held;
  }
  bool SetContrast(uint32_t value) override {
    calls.push_back("contrast " + std::to_string(value));
    return held;
  }
  bool RestoreFactoryDefaults() override {
    calls.push_back("factory");
    return held;
  }
  LONG ChangeDisplayMode(const std::wstring& name, DEVMODEW& mode) override {
    calls.push_back("mode " + std::string(name.begin(), name.end()) + " " + std::to_string(mode.dmPelsWidth) + "x" +
                    std::to_string(mode.dmPelsHeight) + " o" + std::to_string(mode.dmDisplayOrientation));
    return DISP_CHANGE_SUCCESSFUL;
  }
  void Pause(DWORD ms) override { calls.push_back("pause " + std::to_string(ms)); }
};

// The rectangle a mirror's screen mapping holds.
inline void SetMapped(DeviceMirror& device, const RECT& r) {
  device.ScreenMap.left = r.left;
  device.ScreenMap.top = r.top;
  device.ScreenMap.right = r.right;
  device.ScreenMap.bottom = r.bottom;
}
inline Rect Mapped(const DeviceMirror& device) {
  return {device.ScreenMap.left, device.ScreenMap.top, device.ScreenMap.right, device.ScreenMap.bottom};
}

class TestHost : public MappingHost {
 public:
  DeviceMirror* CurrentDevice() override { return nullptr; }
  MonitorTables tables;
  test::FakeSettingsLink link;
  std::map<uint64_t, std::unique_ptr<DeviceMirror>> devices;
  HWND window = nullptr;

  MonitorTables& Monitors() override { return tables; }
  SettingsLinkCalls& Link() override { return link; }
  DeviceMirror* FindDevice(uint64_t handle) override {
    auto it = devices.find(handle);
    return it == devices.end() ? nullptr : it->second.get();
  }
  HWND HostWindow() override { return window; }

  DeviceMirror& Add(uint64_t handle, bool penDisplay) {
    auto mirror = std::make_unique<DeviceMirror>(handle, link);
    mirror->Info.VendorId = penDisplay ? 0x6A2E : 0x6A1D;
    mirror->Info.ProductId = penDisplay ? 0x1001 : 2;
    mirror->CoreInfo.MaxX = 10000;
    mirror->CoreInfo.MaxY = 8000;
    mirror->CoreInfo.PenDisplay = penDisplay ? 1 : 0;
    mirror->WorkArea = {handle, 0, 0, 10000, 8000, 0, 1, 0, 5};
    mirror->ScreenMap.ScreenId = SCREEN_MAP_ALL;
    mirror->ScreenMap.right = 1920;
    mirror->ScreenMap.bottom = 1080;
    if (penDisplay) {
      mirror->ScreenMap.ScreenId = kPenDisplayMonitor;
      mirror->ScreenMap.TabletMonitorNumber = kPenDisplayMonitor;
    }
    test::FakeTablet fake;
    fake.workArea = mirror->WorkArea;
    fake.screenMap = mirror->ScreenMap;
    link.tablets[handle] = fake;
    DeviceMirror& added = *mirror;
    devices[handle] = std::move(mirror);
    return added;
  }

  // The screen of Xvfb (monitor 1) and, left of it at a negative origin, a
  // pen display at 1920 x 1080 (monitor 2).
  void TwoMonitors() {
    tables.MonitorCount = 2;
    tables.LogicalMonitorTable[0].Rect = {-1920, 0, 1920, 1080};
    tables.PhysicalMonitorTable[0].Rect = {-1920, 0, 1920, 1080};
    tables.LogicalMonitorTable[1].Rect = tables.PhysicalMonitorTable[1].Rect = {0, 0, 1920, 1080};
    tables.LogicalMonitorTable[2].Rect = tables.PhysicalMonitorTable[2].Rect = {-1920, 0, 0, 1080};
    tables.PhysicalMonitorTable[1].MonitorId = tables.LogicalMonitorTable[1].MonitorId = 1111;
    tables.PhysicalMonitorTable[2].MonitorId = tables.LogicalMonitorTable[2].MonitorId = kPenDisplayMonitor;
    tables.PhysicalMonitorTable[1].AdapterName = L"\\\\.\\DISPLAY1";
    tables.PhysicalMonitorTable[2].AdapterName = L"\\\\.\\DISPLAY2";
    DEVMODEW& mode = tables.PhysicalMonitorTable[2].DisplayMode;
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = 1920;
    mode.dmPelsHeight = 1080;
  }

  // Two monitors of one model (one MonitorId, as every monitor under Wine):
  // 1920 x 1080 at the origin and 1280 x 1024 to its right.
  static constexpr uint32_t kOneModelId = 12814;
  static constexpr RECT kOneModelFirst{0, 0, 1920, 1080}, kOneModelSecond{1920, 0, 3200, 1024};
  void TwoMonitorsOfOneModel() {
    tables.MonitorCount = 2;
    tables.LogicalMonitorTable[0].Rect = tables.PhysicalMonitorTable[0].Rect = {0, 0, 3200, 1080};
    tables.LogicalMonitorTable[1].Rect = tables.PhysicalMonitorTable[1].Rect = kOneModelFirst;
    tables.LogicalMonitorTable[2].Rect = tables.PhysicalMonitorTable[2].Rect = kOneModelSecond;
    for (int i : {1, 2}) tables.PhysicalMonitorTable[i].MonitorId = tables.LogicalMonitorTable[i].MonitorId = kOneModelId;
  }

  // Two monitors without scaling at the given places, the primary first, as
  // Windows reports them (the primary at the origin).
  void Arranged(const RECT& primary, const RECT& second) {
    tables.MonitorCount = 2;
    const RECT desktop{std::min(primary.left, second.left), std::min(primary.top, second.top),
                       std::max(primary.right, second.right), std::max(primary.bottom, second.bottom)};
    const RECT rects[] = {desktop, primary, second};
    for (int i : {0, 1, 2}) tables.LogicalMonitorTable[i].Rect = tables.PhysicalMonitorTable[i].Rect = rects[i];
    tables.PhysicalMonitorTable[1].MonitorId = tables.LogicalMonitorTable[1].MonitorId = 1111;
    tables.PhysicalMonitorTable[2].MonitorId = tables.LogicalMonitorTable[2].MonitorId = 2222;
  }

  std::vector<SettingsCommand> Commands() const { return link.Commands(); }
};

// A plain window on the screen for the page to be a child of. Under Xvfb,
// without a window manager, Wine waits two seconds when it takes away a
// window that was active when shown; an inactive one goes at once.
class ParentWindow {
 public:
  enum Activation { kActive, kInactive };
  explicit ParentWindow(Activation activation = kActive) {
    const bool active = activation == kActive;
    hwnd = CreateWindowExW(active ? 0 : WS_EX_NOACTIVATE, L"STATIC", L"", WS_POPUP | (active ? WS_VISIBLE : 0), 0, 0,
                           1000, 760, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!active) ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  }
  ~ParentWindow() { DestroyWindow(hwnd); }
  HWND hwnd = nullptr;
};

}  // namespace corv::test
