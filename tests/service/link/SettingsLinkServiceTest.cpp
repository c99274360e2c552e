// The settings link through the whole scripted-tablet service, with this test
// process as the settings application: two tablets, every kind of request,
// what reaches the user's settings file, the work-area capture of played pen
// taps, calibration suspended and resumed on a pen display, and the monitor
// and fine-mode rectangles of the Xvfb screen.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "service/display/core/MonitorTable.h"
#include "service/pen/core/PenMapping.h"
#include "service/display/core/ScreenMap.h"
#include "settings/link/SettingsLinkClient.h"
#include "tests/service/keys/TestWindow.h"
#include "tests/service/link/LinkBlocks.h"
#include "tests/service/link/LinkMessages.h"
#include "tests/support/ScreenTables.h"
#include "tests/support/ScriptedService.h"
#include "tests/support/WaitUntil.h"
#include "tests/xml/TempFolder.h"

namespace corv::test {
namespace {

using corv::testing::ScriptedService;
using corv::testing::ScriptedTablet;

uint32_t FunctionCodeAt(FunctionArrayBlock& block, size_t index) { return block.KeyFunctionAt(index)->FunctionCode; }

// A report 2 pen report of the hid2 family: status, position, pressure.
std::vector<uint8_t> PenReport(uint8_t status, uint16_t x, uint16_t y) {
  const uint16_t pressure = (status & 1) ? 0x0800 : 0;
  return {0x02,
          status,
          static_cast<uint8_t>(x),
          static_cast<uint8_t>(x >> 8),
          static_cast<uint8_t>(y),
          static_cast<uint8_t>(y >> 8),
          static_cast<uint8_t>(pressure),
          static_cast<uint8_t>(pressure >> 8),
          0,
          0,
          0,
          0};
}
constexpr uint8_t kHover = 0xA0;
constexpr uint8_t kTip = 0xA1;

POINT CursorPos() {
  POINT at{};
  GetCursorPos(&at);
  return at;
}

class SettingsLinkServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", m_AppData.Path().c_str());
    CreateDirectoryW(m_AppData.File(L"Ostvale").c_str(), nullptr);
    ASSERT_TRUE(m_Service.Start());
    ASSERT_TRUE(m_Service.Plug(ScriptedTablet::Family("t1", "hid2")));
    ASSERT_TRUE(m_Service.Plug(ScriptedTablet::Family("t2", "6a2e")));
    ASSERT_EQ(m_Service.List().size(), 2u);
    m_Client.LaunchService = [] { ADD_FAILURE() << "the service runs already"; };
    ASSERT_TRUE(m_Client.OpenSettingsPipe());
  }
  void TearDown() override {
    m_Client.Close();
    EXPECT_TRUE(m_Service.Quit());
    SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", nullptr);
  }
  std::string UserFile() const { return ReadFileBytes(m_AppData.File(L"Ostvale\\config_user.xml")); }
  // Reports the service's processing thread has finished with: the input
  // each caused has been sent.
  uint64_t Processed(uint64_t handle) {
    for (const corv::testing::ListedTablet& listed : m_Service.List()) {
      if (listed.Handle == handle) return listed.Number("done");
    }
    return 0;
  }
  // Plays the reports and waits until the service has processed them all.
  // What they moved may reach the cursor later still: a check that the
  // pointer went somewhere waits for it (WaitForCursor), one that it stayed
  // reads it now.
  void PlayAndWait(const std::string& name, uint64_t handle, const std::vector<std::vector<uint8_t>>& reports) {
    const uint64_t target = Processed(handle) + reports.size();
    for (const auto& report : reports) ASSERT_TRUE(m_Service.Play(name, report));
    ASSERT_TRUE(PumpUntil([&] { return Processed(handle) >= target; }, 10000));
  }
  // Requests without a reply are served in turn with the others on one
  // thread: once this one is answered, all sent before it have been handled
  // and the reports played next see what they set.
  void WaitServed() { ASSERT_NE(m_Client.SendGetTabletCount(), 0u); }
  // Waits until the pointer is past the point, right and below; where it is.
  static POINT CursorPast(LONG x, LONG y) {
    return WaitForCursorWhere([&](POINT at) { return at.x > x && at.y > y; });
  }
  // The tablet's element of the user file.
  std::string UserElement(const std::string& name) const {
    std::string file = UserFile();
    size_t begin = file.find("<" + name + ">");
    size_t end = file.find("</" + name + ">");
    return begin == std::string::npos || end == std::string::npos ? "" : file.substr(begin, end - begin);
  }

  TempFolder m_AppData;
  ScriptedService m_Service;
  CSettingsLinkClient m_Client;
};

TEST_F(SettingsLinkServiceTest, TabletsAreListedAndTheCountIsABareU32) {
  m_Client.Close();  // the one instance is for one client at a time
  {
    ASSERT_TRUE(WaitNamedPipeW(reinterpret_cast<const wchar_t*>(kSettingsPipeName), 5000));
    HANDLE pipe = CreateFileW(reinterpret_cast<const wchar_t*>(kSettingsPipeName), GENERIC_READ | GENERIC_WRITE, 0,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    Bytes request = Message(SettingsCommand::GetTabletCount);
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(pipe, request.data(), static_cast<DWORD>(request.size()), &done, nullptr));
    uint8_t reply[16] = {};
    ASSERT_TRUE(ReadFile(pipe, reply, sizeof(reply), &done, nullptr));
    EXPECT_EQ(done, 4u);
    EXPECT_EQ(ReadAt<uint32_t>(Bytes(reply, reply + 4), 0), 2u);
    CloseHandle(pipe);
  }
  ASSERT_TRUE(m_Client.OpenSettingsPipe());
  const auto listed = m_Service.List();
  ASSERT_EQ(m_Client.SendGetTabletCount(), 2u);
  for (uint64_t i = 0; i < 2; ++i) {
    wire::TabletInfo info{};
    info.TabletHandle = m_Client.SendGetTabletHandle(i);
    EXPECT_EQ(info.TabletHandle, listed[i].Handle);
    ASSERT_TRUE(m_Client.SendGetTabletInfo(info));
    EXPECT_EQ(info.VendorId, listed[i].Hex("vid"));
    EXPECT_EQ(info.ProductId, listed[i].Hex("pid"));
    wire::TabletCoreInfo core{};
    core.TabletHandle = listed[i].Handle;
    ASSERT_TRUE(m_Client.SendGetTabletCoreInfo(core));
    EXPECT_EQ(core.MaxX, listed[i].Number("maxx"));
  }
  EXPECT_EQ(m_Client.SendGetTabletHandle(2), 0u);
}

TEST_F(SettingsLinkServiceTest, SetGetSaveAndResetRoundTrip) {
  const uint64_t t1 = m_Client.SendGetTabletHandle(0);
  const uint64_t t2 = m_Client.SendGetTabletHandle(1);
  ASSERT_NE(t1, 0u);
  ASSERT_NE(t2, 0u);

  wire::PenInfoRecord pen{t1, 0.125f, 0.25f, 0.75f, 0.875f};
  ASSERT_TRUE(m_Client.SendSetUserSettingPenInfo(pen));
  wire::WorkAreaRecord area{t1, 1000, 2000, 30000, 20000, 180, 0, 1, 9};
  ASSERT_TRUE(m_Client.SendSetUserSettingWorkAreaInfo(area));
  wire::ScreenMapRecord map{};
  map.TabletHandle = t1;
  map.ScreenId = SCREEN_MAP_PART;
  map.left = 10;
  map.top = 20;
  map.right = 810;
  map.bottom = 620;
  ASSERT_TRUE(m_Client.SendSetUserSettingScreenMapInfo(map));

  const AppListBlock apps = MakeAppList(t1, {wire::ApplicationEntry{}, WireApp(u"paint.exe", u"C:\\Paint\\paint.exe")});
  ASSERT_TRUE(m_Client.SendSetUserSettingAppList(apps));
  const FunctionArrayBlock keys = MakeFunctionBlock(
      KeyCategory::Hotkey, t1, 1, std::vector{WireKey(FUNC_UNDO, u""), WireKey(FUNC_KEYSTROKE, u"{CTRL}z")});
  ASSERT_TRUE(m_Client.SendSetUserSettingHotkeyData(keys));

  // Read back as sent.
  wire::PenInfoRecord penBack{t1, 0, 0, 0, 0};
  ASSERT_TRUE(m_Client.SendGetUserSettingPenInfo(penBack));
  EXPECT_EQ(penBack.TabletHandle, 0u);
  EXPECT_FLOAT_EQ(+penBack.PressureMiddleY, 0.75f);
  wire::WorkAreaRecord areaBack{};
  areaBack.TabletHandle = t1;
  ASSERT_TRUE(m_Client.SendGetUserSettingWorkAreaInfo(areaBack));
  EXPECT_EQ(+areaBack.right, 30000u);
  EXPECT_EQ(+areaBack.MouseRate, 9);
  wire::ScreenMapRecord mapBack{};
  mapBack.TabletHandle = t1;
  ASSERT_TRUE(m_Client.SendGetUserSettingScreenMapInfo(mapBack));
  EXPECT_EQ(+mapBack.ScreenId, SCREEN_MAP_PART);
  EXPECT_EQ(+mapBack.right, 810);
  AppListBlock appsBack(t1);
  ASSERT_TRUE(m_Client.SendGetUserSettingAppList(appsBack));
  EXPECT_EQ(appsBack.AppCount(), 2u);
  FunctionArrayBlock keysBack = MakeFunctionBlock(KeyCategory::Hotkey, t1, 1);
  ASSERT_TRUE(m_Client.SendGetUserSettingHotkeyData(keysBack));
  ASSERT_EQ(keysBack.ElementCount(), 2u);
  EXPECT_EQ(std::memcmp(keysBack.Element(0), keys.Element(0), 2 * 364), 0);
  // The other tablet is untouched.
  wire::PenInfoRecord other{t2, 0, 0, 0, 0};
  ASSERT_TRUE(m_Client.SendGetUserSettingPenInfo(other));
  EXPECT_FLOAT_EQ(+other.PressureMiddleY, 0.5f);

  // Nothing is written before the save request; then the user file holds it.
  EXPECT_EQ(UserElement("QZ_6A1D_0003").find("0.750000"), std::string::npos);
  ASSERT_TRUE(m_Client.SendSaveUserSetting(t1));
  ASSERT_EQ(m_Client.SendGetTabletCount(), 2u);  // the save has been served
  const std::string saved = UserElement("QZ_6A1D_0003");
  EXPECT_NE(saved.find("<PressureMiddleY>0.750000</PressureMiddleY>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<MouseRate>9</MouseRate>"), std::string::npos);
  EXPECT_NE(saved.find("<right>30000</right>"), std::string::npos);
  EXPECT_NE(saved.find("C:\\Paint\\paint.exe"), std::string::npos);
  EXPECT_NE(saved.find("{CTRL}z"), std::string::npos);

  // Reload: a change that was not saved gives way to the file.
  wire::PenInfoRecord unsaved{t1, 0.f, 0.1f, 0.1f, 0.2f};
  ASSERT_TRUE(m_Client.SendSetUserSettingPenInfo(unsaved));
  ASSERT_TRUE(m_Client.SendReloadUserSetting(t1));
  penBack.TabletHandle = t1;
  ASSERT_TRUE(m_Client.SendGetUserSettingPenInfo(penBack));
  EXPECT_FLOAT_EQ(+penBack.PressureMiddleY, 0.75f);

  // Resets give the default file's values.
  wire::PenInfoRecord reset{t1, 0, 0, 0, 0};
  ASSERT_TRUE(m_Client.SendResetUserSettingPenInfo(reset));
  EXPECT_EQ(reset.TabletHandle, 0u);
  EXPECT_FLOAT_EQ(+reset.PressureMiddleX, 0.5f);
  EXPECT_FLOAT_EQ(+reset.PressureRight, 1.0f);
  wire::WorkAreaRecord areaReset{};
  areaReset.TabletHandle = t1;
  ASSERT_TRUE(m_Client.SendResetUserSettingWorkAreaInfo(areaReset));
  // The shipped default work area is the model's whole surface.
  EXPECT_EQ(+areaReset.right, 32767u);
  EXPECT_EQ(+areaReset.bottom, 20000u);
  ASSERT_TRUE(m_Client.SendResetUserSettingHotkeyData(keysBack, -1));
  ASSERT_EQ(keysBack.ElementCount(), 2u);
  EXPECT_EQ(FunctionCodeAt(keysBack, 0), 8u);  // KData00 of the default file
  EXPECT_EQ(FunctionCodeAt(keysBack, 1), 9u);
  penBack.TabletHandle = t1;
  ASSERT_TRUE(m_Client.SendGetUserSettingPenInfo(penBack));
  EXPECT_FLOAT_EQ(+penBack.PressureMiddleY, 0.5f);
}

TEST_F(SettingsLinkServiceTest, WorkAreaCaptureRecordsTwoPlayedTaps) {
  TestWindow lantrel(L"Lantrel", L"", 700, 100, false);
  const uint64_t t1 = m_Client.SendGetTabletHandle(0);
  ASSERT_TRUE(m_Client.SendBeginWorkAreaCapture(t1));
  WaitServed();
  ASSERT_TRUE(PlaceCursor({7, 7}));
  // A pen that hovers in without touching takes no point; each tap is taken
  // where the tip is lifted; nothing moves the pointer meanwhile.
  PlayAndWait("t1", t1,
              {PenReport(kHover, 100, 100), PenReport(kTip, 1000, 2000), PenReport(kHover, 1200, 2100),
               PenReport(kTip, 30000, 18000), PenReport(kHover, 31000, 19000)});
  ASSERT_TRUE(PumpUntil([&] { return lantrel.Messages.size() >= 2; }));
  EXPECT_EQ(lantrel.Messages, (std::vector<std::string>{"7:0", "7:0"}));
  EXPECT_EQ(CursorPos().x, 7);
  EXPECT_EQ(CursorPos().y, 7);

  wire::CapturedAreaRecord area{};
  area.TabletHandle = t1;
  ASSERT_TRUE(m_Client.SendGetCapturedWorkArea(area));
  EXPECT_EQ(+area.TabletHandle, t1);
  EXPECT_EQ(+area.FirstPoint.x, 1200);
  EXPECT_EQ(+area.FirstPoint.y, 2100);
  EXPECT_EQ(+area.SecondPoint.x, 31000);
  EXPECT_EQ(+area.SecondPoint.y, 19000);

  // The capture has ended: the hovering pen moves the pointer again (the
  // first report in range only releases the button) and a tap is not taken.
  PlayAndWait("t1", t1,
              {PenReport(kHover, 16383, 10000), PenReport(kHover, 16383, 10000), PenReport(kTip, 16383, 10000),
               PenReport(kHover, 16383, 10000)});
  const POINT moved = CursorPast(100, 100);
  EXPECT_GT(moved.x, 100);
  EXPECT_GT(moved.y, 100);
  // The tap has been processed: what it posted is here after one pump.
  PumpUntil([] { return false; }, 100);  // short and bounded: no message may come
  EXPECT_EQ(lantrel.Messages.size(), 2u);
  ASSERT_TRUE(m_Client.SendGetCapturedWorkArea(area));
  EXPECT_EQ(+area.SecondPoint.x, 31000);
  PlayAndWait("t1", t1, {PenReport(0xC0, 16383, 10000)});  // out of range
}

TEST_F(SettingsLinkServiceTest, MonitorAndFineModeRectanglesOfTheScreen) {
  std::vector<wire::WireRect> monitors;
  ASSERT_TRUE(m_Client.SendGetMonitorRects(monitors));
  ASSERT_EQ(monitors.size(), 1u);
  EXPECT_EQ(+monitors[0].left, 0);
  EXPECT_EQ(+monitors[0].top, 0);
  EXPECT_EQ(+monitors[0].right, 1920);
  EXPECT_EQ(+monitors[0].bottom, 1080);

  // 320 x 210 pixels around the cursor, kept inside the monitor.
  struct Case {
    POINT Cursor;
    wire::WireRect Fine;
  };
  const Case cases[] = {
      {{960, 540}, {800, 435, 1120, 645}},
      {{3, 5}, {0, 0, 320, 210}},
      {{1919, 1079}, {1600, 870, 1920, 1080}},
  };
  for (const Case& c : cases) {
    SetCursorPos(c.Cursor.x, c.Cursor.y);
    wire::FineModeRects rects{};
    ASSERT_TRUE(m_Client.SendGetFineModeRect(rects));
    EXPECT_EQ(+rects.MonitorRect.left, 0);
    EXPECT_EQ(+rects.MonitorRect.top, 0);
    EXPECT_EQ(+rects.MonitorRect.right, 1920);
    EXPECT_EQ(+rects.MonitorRect.bottom, 1080);
    EXPECT_EQ(+rects.FineRect.left, c.Fine.left) << c.Cursor.x;
    EXPECT_EQ(+rects.FineRect.top, c.Fine.top) << c.Cursor.x;
    EXPECT_EQ(+rects.FineRect.right, c.Fine.right) << c.Cursor.x;
    EXPECT_EQ(+rects.FineRect.bottom, c.Fine.bottom) << c.Cursor.x;
  }
}

// A touch gesture through the whole service: report 9, kind 0x43, byte 2 the
// gesture's state (non-zero while it goes on, 0 at its end). The chord of
// its function stays down from the first event to the last.
TEST_F(SettingsLinkServiceTest, TouchGestureHoldsItsKeysUntilItEnds) {
  ASSERT_TRUE(m_Service.Plug(ScriptedTablet::Family("touch", "hid3tilt")));
  const uint64_t handle = m_Client.SendGetTabletHandle(2);
  ASSERT_NE(handle, 0u);
  const FunctionArrayBlock block =
      MakeFunctionBlock(KeyCategory::Touch, handle, 0, std::vector{WireTouch(u"Zoom", FUNC_UNDO, u"")});
  ASSERT_TRUE(m_Client.SendSetUserSettingTouchData(block));
  WaitServed();

  TestWindow& window = KeptWindow(L"TouchGestureWindow", L"touch");
  ASSERT_TRUE(window.Activate());
  window.Take(0, 0);
  auto gesture = [&](uint8_t state) {
    PlayAndWait("touch", handle, {{9, 0x43, state, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
  };
  gesture(1);
  EXPECT_EQ(window.Take(2), "D17 D90");
  gesture(2);
  gesture(2);
  EXPECT_EQ(window.Take(4), "D17 D90 D17 D90");  // held on: no key comes up in between
  gesture(0);
  EXPECT_EQ(window.Take(2), "U90 U17");
}

// The count of mode commands 0x09 0x01 m among what the service wrote to a tablet.
size_t ModeCommands(const std::vector<corv::testing::WrittenReport>& written, uint8_t mode) {
  size_t n = 0;
  for (const auto& w : written) n += w.Bytes.size() >= 3 && w.Bytes[0] == 9 && w.Bytes[1] == 1 && w.Bytes[2] == mode;
  return n;
}

// Windows Ink without the virtual digitizer: the service asks a HID tablet to
// be the digitizer itself (mode 6) and then leaves the pen to it. A resume
// sets the tablet back to mode 4 with the query; a tablet that never reports
// its mode must then be asked again, or the pen would do nothing after sleep.
TEST_F(SettingsLinkServiceTest, AfterResumeThePenIsInjectedAgain) {
  const uint64_t t1 = m_Client.SendGetTabletHandle(0);
  ASSERT_NE(t1, 0u);
  wire::WorkAreaRecord area{t1, 0, 0, 32767, 20000, 0, 1, 1, 4};  // Windows Ink on
  ASSERT_TRUE(m_Client.SendSetUserSettingWorkAreaInfo(area));
  WaitServed();
  // The report that asks for the mode still drives the pointer (coming into
  // range places it at the pen); the next one finds the tablet the digitizer.
  ASSERT_TRUE(PlaceCursor({5, 5}));
  PlayAndWait("t1", t1, {PenReport(kHover, 16000, 10000)});
  const LONG placed = CursorPast(200, 0).x;
  EXPECT_GT(placed, 200);
  PlayAndWait("t1", t1, {PenReport(kHover, 4000, 10000)});
  EXPECT_EQ(ModeCommands(m_Service.Written("t1"), 6), 1u);
  EXPECT_EQ(CursorPos().x, placed);  // the tablet is the digitizer now: the service sends nothing

  HWND window = FindWindowW(L"EVENT_MONITOR_APP", nullptr);
  ASSERT_NE(window, nullptr);
  // The query ends with the key-reporting command 0x09 0x02 0x02.
  auto keyCommands = [&] {
    size_t n = 0;
    for (const auto& w : m_Service.Written("t1")) n += w.Bytes.size() >= 3 && w.Bytes[0] == 9 && w.Bytes[1] == 2;
    return n;
  };
  const size_t before = keyCommands();
  ASSERT_TRUE(PostMessageW(window, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0));
  ASSERT_TRUE(PumpUntil([&] { return keyCommands() > before; }, 8000));

  // Two reports: one may still meet the query's last moment; after it, the
  // mode is asked for once.
  ASSERT_TRUE(PlaceCursor({5, 5}));
  PlayAndWait("t1", t1, {PenReport(kHover, 8000, 10000), PenReport(kHover, 8100, 10000)});
  EXPECT_EQ(ModeCommands(m_Service.Written("t1"), 6), 2u);
  EXPECT_GT(CursorPast(200, 0).x, 200);  // and the mouse drives the pointer until the tablet is
}

// A mode command the tablet did not take is not taken as done: the next
// report asks again, and once the tablet took it the pen is left to it.
TEST_F(SettingsLinkServiceTest, AModeCommandThatWasNotWrittenIsSentAgain) {
  const uint64_t t1 = m_Client.SendGetTabletHandle(0);
  ASSERT_NE(t1, 0u);
  wire::WorkAreaRecord area{t1, 0, 0, 32767, 20000, 0, 1, 1, 4};  // Windows Ink on
  ASSERT_TRUE(m_Client.SendSetUserSettingWorkAreaInfo(area));
  WaitServed();
  ASSERT_TRUE(m_Service.Ok("failwrites t1 1"));
  PlayAndWait("t1", t1, {PenReport(kHover, 16000, 10000)});
  EXPECT_EQ(ModeCommands(m_Service.Written("t1"), 6), 0u);  // the write failed
  PlayAndWait("t1", t1, {PenReport(kHover, 16100, 10000)});
  EXPECT_EQ(ModeCommands(m_Service.Written("t1"), 6), 1u);  // asked again, and taken
  ASSERT_TRUE(PlaceCursor({5, 5}));
  PlayAndWait("t1", t1, {PenReport(kHover, 4000, 10000), PenReport(kHover, 4100, 10000)});
  EXPECT_EQ(ModeCommands(m_Service.Written("t1"), 6), 1u);
  EXPECT_EQ(CursorPos().x, 5);  // the tablet is the digitizer now: the service sends nothing
}

// A pen display (hid2 with a pen display's product id) calibrated to its own
// monitor, the Xvfb screen.
class PenDisplayCalibrationTest : public SettingsLinkServiceTest {
 protected:
  static constexpr uint16_t kProduct = 0x1003;
  void SetUp() override {
    m_MonitorId = ScreenTables().First.Records[1].MonitorId;
    const std::string id = std::to_string(m_MonitorId);
    CreateDirectoryW(m_AppData.File(L"Ostvale").c_str(), nullptr);
    WriteFileBytes(m_AppData.File(L"Ostvale\\config_user.xml"),
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config><QZ_6A1D_1003>"
                   "<WindowsInk>0</WindowsInk><ScreenId>" + id + "</ScreenId><TabletMonitorNumber>" + id +
                   "</TabletMonitorNumber><WorkOrientation>0</WorkOrientation><TabletWorkMode>1</TabletWorkMode>"
                   "<MouseRate>4</MouseRate><AntiAliasing>0</AntiAliasing>"
                   "<ScreenMap><left>0</left><top>0</top><right>1920</right><bottom>1080</bottom></ScreenMap>"
                   "<Calibration><bCalibrated>1</bCalibrated><kX>1</kX><kY>1</kY><kcLX>1.2</kcLX>"
                   "<kcLY>1.2</kcLY></Calibration></QZ_6A1D_1003></Config>\n");
    SettingsLinkServiceTest::SetUp();
    if (HasFatalFailure()) return;
    ScriptedTablet display = ScriptedTablet::Family("pd", "hid2");
    display.Description.ProductId = kProduct;
    ASSERT_TRUE(m_Service.Plug(display));
    m_Handle = m_Client.SendGetTabletHandle(2);
    ASSERT_NE(m_Handle, 0u);
    wire::TabletCoreInfo core{};
    core.TabletHandle = m_Handle;
    ASSERT_TRUE(m_Client.SendGetTabletCoreInfo(core));
    ASSERT_EQ(+core.PenDisplay, 1);
    m_MaxX = core.MaxX;
    m_MaxY = core.MaxY;
  }

  // Where the pen at the middle of the display puts the cursor: the service's
  // mapping run here with the given calibration, then SendInput's conversion.
  POINT Expected(int32_t calibrated, float kcL) const {
    MonitorTables tables = ScreenTables();
    DeviceDescription device;
    device.VendorId = 0x6A1D;
    device.ProductId = kProduct;
    device.MaxX = m_MaxX;
    device.MaxY = m_MaxY;
    device.IsPenDisplay = 1;
    device.TabletMonitorNumber = m_MonitorId;
    TabletSettings settings;
    settings.m_MonitorId = m_MonitorId;
    settings.bCalibrated = calibrated;
    settings.kcLX = settings.kcLY = kcL;
    PenState pen;
    pen.PenX = m_MaxX / 2;
    pen.PenY = m_MaxY / 2;
    int32_t code = 0;
    UpdateScreenMap(device, settings, tables);  // as the service publishes them
    PenContext context{device, settings, pen, code};
    PenEnvironment env;
    env.Monitors = &tables;
    ResolveOutputRects(device, settings, env);
    EXPECT_EQ(MapPenPoint(context, env), MapResult::Mapped);
    return {static_cast<LONG>(int64_t{pen.Mouse.X} * GetSystemMetrics(SM_CXSCREEN) / 65536),
            static_cast<LONG>(int64_t{pen.Mouse.Y} * GetSystemMetrics(SM_CYSCREEN) / 65536)};
  }

  // Hovers the pen over the middle of the display and checks that the cursor
  // goes to `expected`.
  void ExpectPenAtTheMiddleAt(POINT expected, const char* step) {
    ASSERT_TRUE(PlaceCursor({5, 5}));
    const auto x = static_cast<uint16_t>(m_MaxX / 2);
    const auto y = static_cast<uint16_t>(m_MaxY / 2);
    PlayAndWait("pd", m_Handle, {PenReport(kHover, x, y), PenReport(kHover, x, y)});
    const POINT at = WaitForCursor(expected);
    EXPECT_EQ(at.x, expected.x) << step;
    EXPECT_EQ(at.y, expected.y) << step;
    PlayAndWait("pd", m_Handle, {PenReport(0xC0, x, y)});
  }

  uint32_t m_MonitorId = 0;
  uint64_t m_Handle = 0;
  uint32_t m_MaxX = 0;
  uint32_t m_MaxY = 0;
};

// The factory screen map of a pen display, as the restore request answers
// it, is what the display then uses: its own monitor (the default file says
// ScreenId 0) and that monitor's rectangle. Lantrel shows this reply and
// sends it back with its next change.
TEST_F(PenDisplayCalibrationTest, RestoredScreenMapIsTheResolvedOne) {
  wire::ScreenMapRecord restored{};
  restored.TabletHandle = m_Handle;
  ASSERT_TRUE(m_Client.SendResetUserSettingScreenMapInfo(restored));
  const DesktopRect monitor = ScreenTables().Second.Records[1].Rect;
  EXPECT_EQ(+restored.ScreenId, m_MonitorId);
  EXPECT_EQ(+restored.TabletMonitorNumber, m_MonitorId);
  EXPECT_EQ(+restored.left, monitor.Left);
  EXPECT_EQ(+restored.top, monitor.Top);
  EXPECT_EQ(+restored.right, monitor.Right);
  EXPECT_EQ(+restored.bottom, monitor.Bottom);
  wire::ScreenMapRecord now{};
  now.TabletHandle = m_Handle;
  ASSERT_TRUE(m_Client.SendGetUserSettingScreenMapInfo(now));
  EXPECT_EQ(+now.ScreenId, +restored.ScreenId);
  EXPECT_EQ(+now.right, +restored.right);
  EXPECT_EQ(+now.bottom, +restored.bottom);
  wire::WorkAreaRecord area{};
  area.TabletHandle = m_Handle;
  ASSERT_TRUE(m_Client.SendResetUserSettingWorkAreaInfo(area));
  EXPECT_EQ(+area.left, 0u);
  EXPECT_EQ(+area.right, m_MaxX);
  EXPECT_EQ(+area.bottom, m_MaxY);
}

TEST_F(PenDisplayCalibrationTest, SuspensionBypassesTheFactorsUntilCalibrationIsSent) {
  const POINT calibrated = Expected(1, 1.2f);
  const POINT plain = Expected(0, 1.0f);
  ASSERT_GT(calibrated.x - plain.x, 100);  // the two are told apart
  ExpectPenAtTheMiddleAt(calibrated, "stored calibration");

  ASSERT_TRUE(m_Client.SendBeginCalibration(m_Handle));
  WaitServed();
  ExpectPenAtTheMiddleAt(plain, "suspended");

  // Sent uncalibrated: the suspension ends, the stored factors stay.
  wire::CalibrationRecord none{m_Handle, 0, 2.0f, 2.0f, 0.5f, 0.5f};
  ASSERT_TRUE(m_Client.SendSetUserSettingCalibration(none));
  WaitServed();
  ExpectPenAtTheMiddleAt(calibrated, "ended without factors");

  ASSERT_TRUE(m_Client.SendBeginCalibration(m_Handle));
  WaitServed();
  ExpectPenAtTheMiddleAt(plain, "suspended again");
  wire::CalibrationRecord fresh{m_Handle, 1, 1.0f, 1.0f, 0.8f, 0.8f};
  ASSERT_TRUE(m_Client.SendSetUserSettingCalibration(fresh));
  WaitServed();
  ExpectPenAtTheMiddleAt(Expected(1, 0.8f), "new factors");

  ASSERT_TRUE(m_Client.SendSaveUserSetting(m_Handle));
  ASSERT_EQ(m_Client.SendGetTabletCount(), 3u);  // the save has been served
  const std::string saved = UserElement("QZ_6A1D_1003");
  EXPECT_NE(saved.find("<bCalibrated>1</bCalibrated>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<kcLX>0.800000</kcLX>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<kcLY>0.800000</kcLY>"), std::string::npos) << saved;
}

}  // namespace
}  // namespace corv::test
