// Pen reports of a scripted tablet played through the whole scripted service
// reach a Wintab client of this process as proximity, cursor-change and
// packet messages, with the packet values of the mapping and pressure curve.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "service/display/MonitorSource.h"
#include "service/pen/core/PenMapping.h"
#include "tests/support/ScriptedService.h"
#include "tests/xml/TempFolder.h"
#include "wintab/WintabApi.h"
#include "wintab/core/WintabConstants.h"

namespace corv {
namespace {

using corv::testing::ScriptedService;
using corv::testing::ScriptedTablet;
using namespace corv::wintab;

constexpr uint32_t kMaxX = 32767;
constexpr uint32_t kMaxY = 20000;
constexpr uint32_t kMaxPressure = 8191;
// A curve that is not the identity.
constexpr float kCurve[4] = {0.0f, 0.5f, 0.25f, 1.0f};

const char* kConfig =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config><QZ_6A1D_0003>"
    "<WindowsInk>0</WindowsInk><ScreenId>0</ScreenId><TabletMonitorNumber>0</TabletMonitorNumber>"
    "<WorkOrientation>0</WorkOrientation><TabletWorkMode>1</TabletWorkMode><MouseRate>4</MouseRate>"
    "<AntiAliasing>0</AntiAliasing><PenInfo><PressureLeft>0</PressureLeft><PressureMiddleX>0.5</PressureMiddleX>"
    "<PressureMiddleY>0.25</PressureMiddleY><PressureRight>1</PressureRight></PenInfo>"
    "<ScreenMap><left>0</left><top>0</top><right>1920</right><bottom>1080</bottom></ScreenMap>"
    "<WorkArea><left>0</left><top>0</top><right>32767</right><bottom>20000</bottom></WorkArea>"
    "</QZ_6A1D_0003></Config>\n";

// The packet the client asked for: buttons, x, y, normal pressure.
struct FourUnits {
  uint32_t Buttons, X, Y, Pressure;
};

// What the service's mapping and curve make of a tablet point, run here over
// the same monitors and settings.
FourUnits ExpectedPacket(uint8_t status, uint16_t x, uint16_t y, uint16_t pressure) {
  MonitorTables tables;
  MonitorLayout layout;
  Monitors().ReadLayout(layout);
  BuildMonitorTables(layout, tables);
  DeviceDescription device;
  device.MaxX = kMaxX;
  device.MaxY = kMaxY;
  device.MaxPressure = kMaxPressure;
  TabletSettings settings;
  settings.WorkRight = kMaxX;
  settings.WorkBottom = kMaxY;
  settings.PressureLeft = kCurve[0];
  settings.PressureMiddleX = kCurve[1];
  settings.PressureMiddleY = kCurve[2];
  settings.PressureRight = kCurve[3];
  PenState pen;
  pen.PenStatus = status;
  pen.PenX = x;
  pen.PenY = y;
  pen.PenPressure = pressure;
  int32_t code = 0;
  PenContext context{device, settings, pen, code};
  PenEnvironment env;
  env.Monitors = &tables;
  EXPECT_EQ(MapPenPoint(context, env), MapResult::Mapped);
  ApplyPenPressure(context);
  // The context's output rectangle is the ring's own 50000 x 30000, y from the bottom.
  return FourUnits{status & 0x0Fu, pen.Wintab.X, 30000u - pen.Wintab.Y, pen.Wintab.Pressure};
}

class RecordingWindow {
 public:
  RecordingWindow() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &RecordingWindow::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"CorvWintabEndToEnd";
    RegisterClassW(&wc);
    m_Window = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    s_Self = this;
  }
  ~RecordingWindow() { DestroyWindow(m_Window); }
  HWND Handle() const { return m_Window; }
  void PumpUntil(UINT message, LPARAM lParam, int ms) {
    const ULONGLONG end = GetTickCount64() + ms;
    while (GetTickCount64() < end) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      for (const MSG& m : Messages) {
        if (m.message == message && m.lParam == lParam) return;
      }
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
  }
  std::vector<MSG> Messages;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WT_PACKET || message == WT_PROXIMITY || message == WT_CSRCHANGE) {
      s_Self->Messages.push_back(MSG{window, message, wParam, lParam, 0, {}});
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
  static inline RecordingWindow* s_Self = nullptr;
  HWND m_Window = nullptr;
};

TEST(WintabEndToEnd, ScriptedTabletReportsReachAWintabClient) {
  test::TempFolder appData;
  SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", appData.Path().c_str());
  CreateDirectoryW(appData.File(L"Ostvale").c_str(), nullptr);
  test::WriteFileBytes(appData.File(L"Ostvale\\config_user.xml"), kConfig);

  ScriptedService service;
  ASSERT_TRUE(service.Start());
  ASSERT_TRUE(service.Plug(ScriptedTablet::Family("pen", "hid2")));

  // Loaded after the service is up (a copy under another name: Wine prefers
  // its own wintab32 for that module name).
  const std::wstring copy = ScriptedService::ProgramFolder() + L"wintab32_end_to_end.dll";
  ASSERT_TRUE(CopyFileW((ScriptedService::ProgramFolder() + L"Wintab32.dll").c_str(), copy.c_str(), FALSE));
  const HMODULE wintab = LoadLibraryW(copy.c_str());
  ASSERT_NE(wintab, nullptr);
  auto info = reinterpret_cast<decltype(&WTInfoA)>(reinterpret_cast<void*>(GetProcAddress(wintab, "WTInfoA")));
  auto open = reinterpret_cast<decltype(&WTOpenA)>(reinterpret_cast<void*>(GetProcAddress(wintab, "WTOpenA")));
  auto packet = reinterpret_cast<decltype(&WTPacket)>(reinterpret_cast<void*>(GetProcAddress(wintab, "WTPacket")));
  auto close = reinterpret_cast<decltype(&WTClose)>(reinterpret_cast<void*>(GetProcAddress(wintab, "WTClose")));
  ASSERT_TRUE(info && open && packet && close);
  ASSERT_EQ(info(0, 0, nullptr), 2000u);

  RecordingWindow window;
  LOGCONTEXTA context = {};
  ASSERT_EQ(info(WTI_DEFSYSCTX, 0, &context), 172u);
  context.lcOptions |= CXO_MESSAGES | CXO_CSRMESSAGES;
  context.lcPktData = PK_BUTTONS | PK_X | PK_Y | PK_NORMAL_PRESSURE;
  context.lcOutOrgX = context.lcOutOrgY = 0;
  context.lcOutExtX = 50000;
  context.lcOutExtY = 30000;
  HCTX h = open(window.Handle(), &context, TRUE);
  ASSERT_NE(h, nullptr);

  struct Report {
    uint8_t Status;
    uint16_t X, Y, Pressure;
  };
  const Report reports[] = {
      {0xA0, 16000, 10000, 0}, {0xA1, 16000, 10000, 4096}, {0xA1, 24000, 5000, 8191}, {0xA0, 24000, 5000, 0},
      {0xC0, 24000, 5000, 0},
  };
  for (const Report& r : reports) {
    ASSERT_TRUE(service.Play("pen", {0x02, r.Status, static_cast<uint8_t>(r.X), static_cast<uint8_t>(r.X >> 8),
                                     static_cast<uint8_t>(r.Y), static_cast<uint8_t>(r.Y >> 8),
                                     static_cast<uint8_t>(r.Pressure), static_cast<uint8_t>(r.Pressure >> 8), 0, 0,
                                     0, 0}));
    Sleep(30);
  }
  window.PumpUntil(WT_PROXIMITY, 0x10000, 5000);

  std::vector<FourUnits> packets;
  int enters = 0;
  int leaves = 0;
  int cursorChanges = 0;
  for (const MSG& m : window.Messages) {
    if (m.message == WT_PROXIMITY) (m.lParam == 0x10001 ? enters : leaves) += 1;
    if (m.message == WT_CSRCHANGE) ++cursorChanges;
    if (m.message == WT_PACKET) {
      FourUnits p = {};
      EXPECT_TRUE(packet(h, static_cast<UINT>(m.wParam), &p));
      packets.push_back(p);
    }
  }
  EXPECT_EQ(enters, 2);  // entering range, and again when the tip lifts
  EXPECT_EQ(cursorChanges, 2);
  EXPECT_EQ(leaves, 1);
  ASSERT_EQ(packets.size(), std::size(reports));
  for (size_t i = 0; i < packets.size(); ++i) {
    const Report& r = reports[i];
    const FourUnits e = ExpectedPacket(r.Status, r.X, r.Y, r.Pressure);
    EXPECT_EQ(packets[i].Buttons, e.Buttons) << i;
    EXPECT_EQ(packets[i].X, e.X) << i;
    EXPECT_EQ(packets[i].Y, e.Y) << i;
    EXPECT_EQ(packets[i].Pressure, e.Pressure) << i;
  }
  // The curve took effect: half the force does not give half the range.
  EXPECT_NE(packets[1].Pressure, 4096u);
  EXPECT_NE(packets[1].Pressure, 0u);
  EXPECT_EQ(packets[2].Pressure, 8191u);

  EXPECT_TRUE(close(h));
  FreeLibrary(wintab);
  EXPECT_TRUE(service.Quit());
  SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", nullptr);
}

}  // namespace
}  // namespace corv
