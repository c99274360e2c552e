// The mapping page, its dialogs and windows against a recorded settings link
// and a recorded monitor control, under Wine: what reaches the service and
// the monitor, the tablet's removal, and screenshots of what the user sees.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "settings/display/MonitorTables.h"
#include "settings/core/DeviceMirror.h"
#include "settings/pages/mapping/MapSettingDlg.h"
#include "settings/pages/mapping/MappingHost.h"
#include "settings/pages/mapping/MonitorControl.h"
#include "settings/pages/mapping/MonitorSettingDlg.h"
#include "settings/pages/mapping/DesktopLayout.h"
#include "settings/pages/mapping/ScreenAreaCaptureDlg.h"
#include "settings/pages/mapping/ScreenSettingDlg.h"
#include "settings/pages/mapping/TabletCalibrationDlg.h"
#include "settings/pages/mapping/WorkAreaSettingDlg.h"
#include "settings/ui/BitmapImage.h"
#include "settings/ui/GdiObject.h"
#include "settings/ui/Screen.h"
#include "settings/ui/skin/PngResource.h"
#include "settings/ui/UiText.h"
#include "tests/settings/core/FakeSettingsLink.h"
#include "tests/settings/pages/mapping/MappingTestHost.h"
#include "tests/settings/pages/mapping/MonitorLayouts.h"
#include "tests/settings/pages/PageTestKit.h"
#include "tests/settings/ui/WineUiEnvironment.h"

namespace corv {
namespace {

using test::kPenDisplay;
using test::kPenDisplayMonitor;
using test::kTablet;
using test::ParentWindow;
using test::RecordedMonitorControl;
using test::TestHost;

std::vector<std::string> Without(const std::vector<std::string>& calls, const std::string& prefix) {
  std::vector<std::string> kept;
  for (const std::string& c : calls)
    if (c.rfind(prefix, 0) != 0) kept.push_back(c);
  return kept;
}

// The screen's pixels under a window's client rectangle, as the user sees
// them.
class ClientShot {
 public:
  bool Take(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    if (!image_.Create(r.right, r.bottom)) return false;
    ui::WindowDC screen(nullptr);
    ui::MemoryDC dc(screen.Get());
    ui::SelectedObject selected(dc.Get(), image_.Handle());
    BitBlt(dc.Get(), 0, 0, r.right, r.bottom, screen.Get(), origin.x, origin.y, SRCCOPY);
    GdiFlush();
    return true;
  }
  uint32_t At(int x, int y) const { return image_.PixelAt(x, y) & 0xFFFFFF; }
  ui::BitmapImage& Image() { return image_; }

 private:
  ui::BitmapImage image_;
};

bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

bool IsRed(uint32_t rgb) { return ((rgb >> 16) & 0xFF) > 180 && ((rgb >> 8) & 0xFF) < 80 && (rgb & 0xFF) < 80; }

// Sends the inputs at once: a drag runs its own loop inside the button-down
// message. A watchdog gives the drag up should any input get lost.
void SendAll(HWND window, std::initializer_list<INPUT> inputs) {
  std::vector<INPUT> all(inputs);
  SetTimer(window, 77, 3000, [](HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    PostMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  SendInput(static_cast<UINT>(all.size()), all.data(), sizeof(INPUT));
}

std::wstring ItemText(HWND dialog, int id) {
  wchar_t text[128]{};
  GetDlgItemTextW(dialog, id, text, 128);
  return text;
}

void Click(HWND dialog, int id) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// ---------------------------------------------------------------- monitor picture and rotation

TEST(MonitorSettings, SelectsThePenDisplayAndTurnsItsOwnAdapter) {
  TestHost host;
  host.TwoMonitors();
  RecordedMonitorControl control;
  CMonitorSettingDlg dialog(host, control);
  DeviceMirror& device = host.Add(kPenDisplay, true);

  dialog.RotateDisplay(1);  // nothing selected yet
  EXPECT_TRUE(control.calls.empty());

  device.ScreenMap.TabletMonitorNumber = 99;  // matches no monitor
  EXPECT_FALSE(dialog.SelectPenDisplay(kPenDisplay));
  EXPECT_TRUE(control.calls.empty());
  EXPECT_FALSE(dialog.SelectPenDisplay(0x99));  // no such tablet

  device.ScreenMap.TabletMonitorNumber = kPenDisplayMonitor;
  // The device's own MonitorName is not what the rotation addresses.
  std::memcpy(device.ScreenMap.MonitorName, u"\\\\.\\DISPLAY1", 26);
  ASSERT_TRUE(dialog.SelectPenDisplay(kPenDisplay));
  dialog.RotateDisplay(1);
  EXPECT_EQ(control.calls, (std::vector<std::string>{"load -1920,0,0,1080", "mode \\\\.\\DISPLAY2 1080x1920 o1",
                                                     "pause 500"}));
  control.calls.clear();
  // A new selection releases the monitors held before, once.
  ASSERT_TRUE(dialog.SelectPenDisplay(kPenDisplay));
  EXPECT_EQ(control.calls, (std::vector<std::string>{"release", "load -1920,0,0,1080"}));
}

TEST(MonitorSettings, DialogReadsScalesAndWritesTheMonitor) {
  TestHost host;
  host.TwoMonitors();
  host.Add(kPenDisplay, true);
  RecordedMonitorControl control;
  control.temperature = 6;  // 9300 K
  CMonitorSettingDlg dialog(host, control);
  ASSERT_TRUE(dialog.SelectPenDisplay(kPenDisplay));
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  HWND h = dialog.Handle();
  ShowWindow(h, SW_SHOW);

  EXPECT_EQ(IsDlgButtonChecked(h, 1236), BST_CHECKED);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, 1243)));
  EXPECT_EQ(SendDlgItemMessageW(h, 1243, TBM_GETPOS, 0, 0), 50);  // 60 of 0 .. 120
  EXPECT_EQ(ItemText(h, 1230), L"60");
  EXPECT_EQ(SendDlgItemMessageW(h, 1245, TBM_GETPOS, 0, 0), 80);
  EXPECT_EQ(ItemText(h, 1224), ui::LoadUiText(L"monitor_setting", L"red:"));
  test::Pump(300);
  EXPECT_TRUE(test::SaveWindowShot(h, L"mapping-monitor-settings.png"));

  control.calls.clear();
  CheckRadioButton(h, 1232, 1237, 1237);
  Click(h, 1237);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, 1243)));
  EXPECT_EQ(control.calls.front(), "vcp 14=11");

  control.calls.clear();
  SendDlgItemMessageW(h, 1243, TBM_SETPOS, TRUE, 70);
  SendMessageW(h, WM_HSCROLL, TB_THUMBPOSITION, reinterpret_cast<LPARAM>(GetDlgItem(h, 1243)));
  EXPECT_EQ(control.calls, (std::vector<std::string>{"vcp 16=84", "pause 100"}));  // 70 % of 0 .. 120
  EXPECT_EQ(ItemText(h, 1230), L"84");

  control.calls.clear();
  Click(h, 1261);
  EXPECT_EQ(Without(control.calls, "pause"),
            (std::vector<std::string>{"factory", "mode \\\\.\\DISPLAY2 1920x1080 o0", "vcp 16=60", "vcp 18=50",
                                      "vcp 1A=50"}));
  EXPECT_EQ(IsDlgButtonChecked(h, 1234), BST_CHECKED);
  EXPECT_EQ(SendDlgItemMessageW(h, 1246, TBM_GETPOS, 0, 0), 50);

  control.calls.clear();
  Click(h, 1262);
  EXPECT_EQ(Without(control.calls, "pause"), (std::vector<std::string>{"vcp B0=1", "release"}));
  EXPECT_FALSE(control.HasPhysicalMonitor());
  DestroyWindow(h);
}

// A pen display on either of two monitors of one model: its picture settings
// and its calibration window go to the monitor it is mapped onto.
TEST(MonitorSettings, PenDisplayOfOneModelIsTheMonitorItIsMappedOnto) {
  for (const RECT& monitor : {TestHost::kOneModelSecond, TestHost::kOneModelFirst}) {
    SCOPED_TRACE(monitor.left);
    TestHost host;
    host.TwoMonitorsOfOneModel();
    DeviceMirror& display = host.Add(kPenDisplay, true);
    display.ScreenMap.ScreenId = display.ScreenMap.TabletMonitorNumber = TestHost::kOneModelId;
    test::SetMapped(display, monitor);
    RecordedMonitorControl control;
    CMonitorSettingDlg dialog(host, control);
    ASSERT_TRUE(dialog.SelectPenDisplay(kPenDisplay));
    const std::string load = "load " + std::to_string(monitor.left) + "," + std::to_string(monitor.top) + "," +
                             std::to_string(monitor.right) + "," + std::to_string(monitor.bottom);
    EXPECT_EQ(control.calls, std::vector<std::string>{load});

    CTabletCalibrationDlg calibration(host);
    ASSERT_TRUE(calibration.Begin(kPenDisplay));
    RECT placed{};
    GetWindowRect(calibration.Handle(), &placed);
    EXPECT_EQ(FromRECT(placed), FromRECT(monitor));
  }
}

// ---------------------------------------------------------------- calibration

class Calibration : public ::testing::Test {
 protected:
  void SetUp() override {
    host.TwoMonitors();
    // The pen display is a part of the Xvfb screen here, so the window can
    // be seen.
    std::swap(host.tables.PhysicalMonitorTable[1].MonitorId, host.tables.PhysicalMonitorTable[2].MonitorId);
    host.tables.LogicalMonitorTable[1].Rect = {0, 0, 960, 540};
    device = &host.Add(kPenDisplay, true);
  }
  void TapAt(Point p) {
    SendMessageW(window.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  }
  wire::CalibrationRecord LastCalibration() const {
    wire::CalibrationRecord record{};
    for (const test::RecordedRequest& r : host.link.requests) {
      if (r.command == SettingsCommand::SetUserSettingCalibration && r.body.size() == sizeof record)
        std::memcpy(&record, r.body.data(), sizeof record);
    }
    return record;
  }

  TestHost host;
  DeviceMirror* device = nullptr;
  CTabletCalibrationDlg window{host};
};

TEST_F(Calibration, DoesNotStartWithoutItsOwnMonitor) {
  device->ScreenMap.ScreenId = SCREEN_MAP_ALL;
  EXPECT_FALSE(window.Begin(kPenDisplay));
  device->ScreenMap.ScreenId = kPenDisplayMonitor;
  host.tables.MonitorCount = 0;
  EXPECT_FALSE(window.Begin(kPenDisplay));
  EXPECT_TRUE(host.link.requests.empty());
}

TEST_F(Calibration, FiveTapsSendTheFactors) {
  ASSERT_TRUE(window.Begin(kPenDisplay));
  EXPECT_EQ(host.Commands(), std::vector<SettingsCommand>{SettingsCommand::BeginCalibration});
  RECT r{};
  GetWindowRect(window.Handle(), &r);
  EXPECT_EQ(r.right - r.left, 960);
  test::Pump(300);
  EXPECT_TRUE(test::SaveWindowShot(window.Handle(), L"mapping-calibration.png"));
  const auto targets = window.Targets().Targets();
  for (int i = 0; i < 4; ++i) TapAt(targets[i]);
  TapAt({400, 270});
  EXPECT_FALSE(window.Running());
  EXPECT_FALSE(IsWindowVisible(window.Handle()));
  const wire::CalibrationRecord sent = LastCalibration();
  EXPECT_EQ(sent.TabletHandle, kPenDisplay);
  EXPECT_EQ(sent.bCalibrated, 1);
  EXPECT_FLOAT_EQ(sent.kcLX, 1.2f);
  EXPECT_FLOAT_EQ(sent.kX, 1.0f);
  EXPECT_EQ(device->Calibration.bCalibrated, 1);
  // A new calibration starts at the first target again.
  ASSERT_TRUE(window.Begin(kPenDisplay));
  EXPECT_EQ(window.Targets().TapIndex(), 0);
}

TEST_F(Calibration, EscapeCloseRemovalAndExitEndTheSuspension) {
  device->Calibration = {kPenDisplay, 1, 1.1f, 0.9f, 1.0f, 1.0f};
  ASSERT_TRUE(window.Begin(kPenDisplay));
  for (int i = 0; i < 3; ++i) TapAt(window.Targets().Targets()[i]);
  MSG escape{};
  escape.hwnd = window.Handle();
  escape.message = WM_KEYDOWN;
  escape.wParam = VK_ESCAPE;
  EXPECT_TRUE(window.PreTranslateMessage(escape));
  EXPECT_FALSE(window.Running());
  wire::CalibrationRecord sent = LastCalibration();
  EXPECT_EQ(sent.TabletHandle, kPenDisplay);
  EXPECT_EQ(sent.bCalibrated, 0);
  EXPECT_EQ(sent.kX, 0.0f);
  EXPECT_FLOAT_EQ(device->Calibration.kX, 1.1f);  // the mirror keeps its factors

  ASSERT_TRUE(window.Begin(kPenDisplay));
  host.link.requests.clear();
  SendMessageW(window.Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(host.Commands(), std::vector<SettingsCommand>{SettingsCommand::SetUserSettingCalibration});
  EXPECT_FALSE(IsWindowVisible(window.Handle()));

  // The tablet goes away: nothing is left to end in the service.
  ASSERT_TRUE(window.Begin(kPenDisplay));
  host.link.requests.clear();
  window.OnTabletRemoved(kPenDisplay);
  EXPECT_FALSE(window.Running());
  EXPECT_TRUE(host.link.requests.empty());

  // The program ends while a calibration runs.
  ASSERT_TRUE(window.Begin(kPenDisplay));
  host.link.requests.clear();
  DestroyWindow(window.Handle());
  EXPECT_EQ(host.Commands(), std::vector<SettingsCommand>{SettingsCommand::SetUserSettingCalibration});
}

// ---------------------------------------------------------------- part of the tablet

TEST(WorkAreaDialog, PenTapCaptureAndTypedEdges) {
  TestHost host;
  host.TwoMonitors();
  DeviceMirror& device = host.Add(kTablet, false);
  CWorkAreaSettingDlg dialog(host);
  dialog.Setup(kTablet);

  dialog.OnCapturePointTaken();  // no capture runs
  EXPECT_TRUE(host.link.requests.empty());

  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  HWND h = dialog.Handle();
  ShowWindow(h, SW_SHOW);
  EXPECT_EQ(ItemText(h, 1170), L"0");
  EXPECT_EQ(ItemText(h, 1171), L"8000");

  Click(h, 1158);
  EXPECT_EQ(host.Commands(), std::vector<SettingsCommand>{SettingsCommand::BeginWorkAreaCapture});
  EXPECT_EQ(ItemText(h, 1159), ui::LoadUiText(L"workarea", L"left_top_area"));
  dialog.OnCapturePointTaken();
  EXPECT_EQ(ItemText(h, 1159), ui::LoadUiText(L"workarea", L"right_bottom_area"));
  host.link.capturedFirst = {1000, 800};
  host.link.capturedSecond = {9000, 6000};
  dialog.OnCapturePointTaken();
  EXPECT_EQ(host.link.requests.back().command, SettingsCommand::GetCapturedWorkArea);
  EXPECT_EQ(dialog.Area(), (Rect{1000, 800, 9000, 6000}));
  EXPECT_EQ(ItemText(h, 1172), L"9000");
  const size_t sent = host.link.requests.size();
  dialog.OnCapturePointTaken();  // a third tap
  EXPECT_EQ(host.link.requests.size(), sent);

  // Taps in the wrong order keep the area and say so.
  Click(h, 1158);
  dialog.OnCapturePointTaken();
  host.link.capturedFirst = {9000, 800};
  host.link.capturedSecond = {1000, 6000};
  dialog.OnCapturePointTaken();
  EXPECT_EQ(ItemText(h, 1159), ui::LoadUiText(L"workarea", L"error_info"));
  EXPECT_EQ(dialog.Area(), (Rect{1000, 800, 9000, 6000}));

  SetDlgItemTextW(h, 1171, L"-5");
  EXPECT_EQ(ItemText(h, 1171), L"8000");
  test::Pump(300);
  EXPECT_TRUE(test::SaveWindowShot(h, L"mapping-part-of-tablet.png"));

  // An inverted area is put in order before it is stored.
  SetDlgItemTextW(h, 1170, L"9500");
  Click(h, 1161);
  EXPECT_EQ(device.WorkArea.left, 9000u);
  EXPECT_EQ(device.WorkArea.right, 9500u);
  DestroyWindow(h);
}

TEST(WorkAreaDialog, CaptureOfARemovedTabletIsIgnored) {
  TestHost host;
  host.Add(kTablet, false);
  CWorkAreaSettingDlg dialog(host);
  dialog.Setup(kTablet);
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  Click(dialog.Handle(), 1158);
  host.devices.clear();
  host.link.requests.clear();
  dialog.OnCapturePointTaken();
  dialog.OnCapturePointTaken();
  EXPECT_TRUE(host.link.requests.empty());
  Click(dialog.Handle(), 1161);  // OK for a tablet that is gone stores nothing
  EXPECT_TRUE(host.link.requests.empty());
  DestroyWindow(dialog.Handle());
}

// ---------------------------------------------------------------- part of the screen

// The dialog made and shown in front at 200, 100; null when it does not come.
HWND ShowInFront(ui::Dialog& dialog) {
  if (!dialog.CreateModeless(nullptr)) return nullptr;
  const HWND h = dialog.Handle();
  SetWindowPos(h, HWND_TOPMOST, 200, 100, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  SetForegroundWindow(h);
  return test::PumpUntil(5000, [&] { return GetForegroundWindow() == h && IsWindowVisible(h); }) ? h : nullptr;
}

// The middle of `tracker` (client coordinates of h) dragged by dx, dy with
// the mouse, in two steps.
void DragInsideBy(HWND h, const Rect& tracker, int dx, int dy) {
  POINT from{(tracker.left + tracker.right) / 2, (tracker.top + tracker.bottom) / 2};
  ClientToScreen(h, &from);
  SendAll(h, {test::MouseAt(from.x, from.y, 0), test::MouseAt(from.x, from.y, MOUSEEVENTF_LEFTDOWN),
              test::MouseAt(from.x + dx / 2, from.y + dy / 2, 0), test::MouseAt(from.x + dx, from.y + dy, 0),
              test::MouseAt(from.x + dx, from.y + dy, MOUSEEVENTF_LEFTUP)});
}

TEST(ScreenDialog, TypedAndCapturedRectanglesStoredInLogicalPixels) {
  TestHost host;
  host.TwoMonitors();
  DeviceMirror& device = host.Add(kTablet, false);
  device.ScreenMap.ScreenId = SCREEN_MAP_PART;
  test::SetMapped(device, {100, 50, 900, 650});
  CScreenSettingDlg dialog(host);
  dialog.Setup(kTablet);
  EXPECT_EQ(dialog.ChosenRect(), (Rect{100, 50, 900, 650}));
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  HWND h = dialog.Handle();
  SetWindowPos(h, HWND_TOPMOST, 200, 100, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  EXPECT_EQ(ItemText(h, 1153), L"100");
  EXPECT_EQ(dialog.RecordedMonitor(), 1111u);

  SetDlgItemTextW(h, 1153, L"-3000");  // left of the desktop
  EXPECT_EQ(ItemText(h, 1153), L"-1920");
  SetDlgItemTextW(h, 1153, L"300");
  test::Pump(500);
  EXPECT_TRUE(test::SaveWindowShot(h, L"mapping-part-of-screen.png"));

  // An empty rectangle is refused: the dialog stays and nothing is stored.
  SetDlgItemTextW(h, 1154, L"300");
  Click(h, 1157);
  EXPECT_EQ(device.ScreenMap.left, 100);
  EXPECT_TRUE(IsWindowVisible(h));

  dialog.ApplyCapturedRect({200, 50, 331, 431});
  EXPECT_EQ(ItemText(h, 1154), L"331");
  Click(h, 1157);
  EXPECT_EQ(device.ScreenMap.ScreenId, SCREEN_MAP_PART);
  EXPECT_EQ(device.ScreenMap.left, 200);
  EXPECT_EQ(device.ScreenMap.bottom, 431);
  DestroyWindow(h);
}

// On every arrangement of two monitors the dialog opens on the whole desktop
// and OK stores it; a typed part that reaches the desktop's empty strip is
// stored as typed and shown so at the next opening.
TEST(ScreenDialog, WholeDesktopAndTypedPartOnEveryArrangement) {
  const struct {
    const char* what;
    RECT primary, second;
    Rect typed;
  } desks[] = {
      {"monitor 2 left", {0, 0, 1920, 1080}, {-1280, 0, 0, 1024}, {-1000, 524, -500, 1080}},
      {"monitor 2 above", {0, 0, 1920, 1080}, {0, -1024, 1280, 0}, {1500, -500, 1900, 500}},
      {"primary on the right", {0, 0, 1280, 1024}, {-1920, 0, 0, 1080}, {500, 600, 1200, 1080}},
      {"aligned at the bottom", {0, 0, 1920, 1080}, {-1280, 56, 0, 1080}, {-1000, 0, -500, 556}},
  };
  for (const auto& desk : desks) {
    SCOPED_TRACE(desk.what);
    TestHost host;
    host.Arranged(desk.primary, desk.second);
    const Rect desktop = FromRECT(host.tables.LogicalMonitorTable[0].Rect);
    DeviceMirror& device = host.Add(kTablet, false);
    test::SetMapped(device, ToRECT(desktop));
    CScreenSettingDlg dialog(host);
    dialog.Setup(kTablet);
    ASSERT_TRUE(dialog.CreateModeless(nullptr));
    EXPECT_EQ(ItemText(dialog.Handle(), 1153) + L"," + ItemText(dialog.Handle(), 1148) + L"," +
                  ItemText(dialog.Handle(), 1154) + L"," + ItemText(dialog.Handle(), 1150),
              std::to_wstring(desktop.left) + L"," + std::to_wstring(desktop.top) + L"," +
                  std::to_wstring(desktop.right) + L"," + std::to_wstring(desktop.bottom));
    Click(dialog.Handle(), 1157);
    EXPECT_EQ(device.ScreenMap.ScreenId, SCREEN_MAP_PART);
    EXPECT_EQ(test::Mapped(device), desktop);
    DestroyWindow(dialog.Handle());

    dialog.Setup(kTablet);
    ASSERT_TRUE(dialog.CreateModeless(nullptr));
    const std::pair<int, int32_t> edges[] = {
        {1153, desk.typed.left}, {1148, desk.typed.top}, {1154, desk.typed.right}, {1150, desk.typed.bottom}};
    for (const auto& [edit, value] : edges) SetDlgItemTextW(dialog.Handle(), edit, std::to_wstring(value).c_str());
    Click(dialog.Handle(), 1157);
    EXPECT_EQ(test::Mapped(device), desk.typed);
    DestroyWindow(dialog.Handle());
    dialog.Setup(kTablet);
    EXPECT_EQ(dialog.ChosenRect(), desk.typed);
  }
}

TEST(ScreenDialog, DraggedTrackerLeavesNoLineAboveTheThumbnail) {
  TestHost host;
  host.TwoMonitors();
  host.Add(kTablet, false);  // mapped to one monitor: the tracker stands on the thumbnail's top
  CScreenSettingDlg dialog(host);
  dialog.Setup(kTablet);
  const HWND h = ShowInFront(dialog);
  ASSERT_TRUE(h);
  // The inside of the tracker dragged 40 pixels down: its top leaves the
  // thumbnail's top edge.
  const Rect start = dialog.Tracker().rect;
  ASSERT_EQ(start.top, ChildRect(h, 1086).top);
  DragInsideBy(h, start, 0, 40);
  ASSERT_TRUE(test::PumpUntil(4000, [&] { return ItemText(h, 1148) != L"0" && GetCapture() == nullptr; }));
  KillTimer(h, 77);
  test::Pump(400);
  EXPECT_GT(std::stoi(ItemText(h, 1148)), 0);

  ClientShot shot;
  ASSERT_TRUE(shot.Take(h));
  const Rect t = ChildRect(h, 1086);
  int red = 0;
  for (int y = t.top - 4; y < t.top; ++y)
    for (int x = t.left - 4; x < t.right + 4; ++x) red += IsRed(shot.At(x, y)) ? 1 : 0;
  EXPECT_EQ(red, 0) << "red pixels above the thumbnail";
  // The tracker's frame is drawn where the tracker now is.
  const Rect tracker = dialog.Tracker().rect;
  int frame = 0;
  for (int x = tracker.left + 10; x < tracker.right - 10; ++x)
    frame += IsRed(shot.At(x, tracker.top - 1)) || IsRed(shot.At(x, tracker.top)) ? 1 : 0;
  EXPECT_EQ(frame, tracker.Width() - 20);
  EXPECT_TRUE(test::SaveWindowShot(h, L"mapping-part-of-screen-dragged.png"));
  DestroyWindow(h);
}

// Mapped onto the second of two monitors of one model, a dragged tracker is
// held on that monitor, not on the first one with its id.
TEST(ScreenDialog, DraggedTrackerStaysOnTheMappedMonitorOfOneModel) {
  TestHost host;
  host.TwoMonitorsOfOneModel();
  DeviceMirror& device = host.Add(kTablet, false);
  device.ScreenMap.ScreenId = TestHost::kOneModelId;
  test::SetMapped(device, TestHost::kOneModelSecond);
  CScreenSettingDlg dialog(host);
  dialog.Setup(kTablet);
  const HWND h = ShowInFront(dialog);
  ASSERT_TRUE(h);
  ASSERT_EQ(ItemText(h, 1153), L"1920");
  // The inside of the tracker dragged 30 pixels left, towards the first
  // monitor: the area stays on the second, its left edge on that monitor's.
  const Rect start = dialog.Tracker().rect;
  DragInsideBy(h, start, -30, 0);
  ASSERT_TRUE(test::PumpUntil(4000, [&] { return ItemText(h, 1154) != L"3200" && GetCapture() == nullptr; }));
  KillTimer(h, 77);
  EXPECT_EQ(ItemText(h, 1153), L"1920");
  EXPECT_LT(std::stoi(ItemText(h, 1154)), 3200);
  EXPECT_GT(std::stoi(ItemText(h, 1154)), 1920);
  DestroyWindow(h);
}

TEST(ScreenDialog, CaptureOverlayTakesTwoCornersAndLetsTheCursorGo) {
  CScreenAreaCaptureDlg overlay;
  Rect captured;
  int calls = 0;
  overlay.onCaptured = [&](const Rect& r) {
    captured = r;
    ++calls;
  };
  overlay.Begin(nullptr);
  ASSERT_TRUE(overlay.Handle());
  EXPECT_TRUE(overlay.CursorHeld());
  RECT clip{};
  GetClipCursor(&clip);
  RECT desktop{};
  GetWindowRect(GetDesktopWindow(), &desktop);
  EXPECT_EQ(clip.right, desktop.right - 30);
  test::Pump(300);
  EXPECT_TRUE(test::SaveWindowShot(overlay.Handle(), L"mapping-capture-overlay.png"));

  // Deactivation lets the cursor go.
  SendMessageW(overlay.Handle(), WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_FALSE(overlay.CursorHeld());
  GetClipCursor(&clip);
  EXPECT_EQ(clip.right, GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN));

  overlay.Begin(nullptr);
  SendMessageW(overlay.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 50));
  EXPECT_TRUE(overlay.HaveFirst());
  SendMessageW(overlay.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));  // left of the first
  EXPECT_EQ(calls, 0);
  SendMessageW(overlay.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 400));
  ASSERT_EQ(calls, 1);
  POINT origin{0, 0};
  ClientToScreen(overlay.Handle(), &origin);
  EXPECT_EQ(captured, (Rect{200 + origin.x, 50 + origin.y, 331 + origin.x, 431 + origin.y}));
  EXPECT_FALSE(overlay.CursorHeld());

  // Destroyed while shown: the cursor goes free too.
  overlay.Begin(nullptr);
  EXPECT_TRUE(overlay.CursorHeld());
  DestroyWindow(overlay.Handle());
  EXPECT_FALSE(overlay.CursorHeld());
}

// ---------------------------------------------------------------- the page

// The mapping page shown as a child of a plain window, with the host's
// tablets and a recorded monitor control; destroyed with the test.
struct ShownPage {
  explicit ShownPage(TestHost& host) : page(host, control) {
    host.window = parent.hwnd;
    created = page.CreateModeless(parent.hwnd);
    ShowWindow(page.Handle(), SW_SHOW);
  }
  ~ShownPage() { DestroyWindow(page.Handle()); }
  RecordedMonitorControl control;
  ParentWindow parent;
  CMapSettingDlg page;
  bool created = false;
};

TEST(MappingPage, ChoicesReachTheServiceAndAreSaved) {
  TestHost host;
  host.TwoMonitors();
  DeviceMirror& tablet = host.Add(kTablet, false);
  ShownPage shown(host);
  ASSERT_TRUE(shown.created);
  CMapSettingDlg& page = shown.page;
  EXPECT_EQ(page.BackgroundId(), 194u);
  EXPECT_EQ(ItemText(page.Handle(), 1045), ui::LoadUiText(L"map_window", L"enable_tabletpc"));
  page.SetDevice(&tablet);
  HMENU list = page.ScreenCombo().ListMenu();
  ASSERT_TRUE(list);
  EXPECT_EQ(GetMenuItemCount(list), 4);  // all, part, two monitors
  EXPECT_EQ(page.ScreenCombo().CheckedCommand(), 32799u);
  EXPECT_EQ(page.DevicePictureId(), 224u);
  page.CaptureDesktop();
  test::Pump(500);
  EXPECT_TRUE(test::SaveWindowShot(page.Handle(), L"mapping-page-tablet.png"));

  page.ScreenCombo().OnCommand(32802);
  EXPECT_EQ(host.Commands(), (std::vector<SettingsCommand>{SettingsCommand::SetUserSettingScreenMapInfo,
                                                            SettingsCommand::SaveUserSetting}));
  EXPECT_EQ(host.link.tablets[kTablet].screenMap.ScreenId, kPenDisplayMonitor);
  EXPECT_EQ(host.link.tablets[kTablet].screenMap.left, -1920);
  EXPECT_EQ(page.ScreenCombo().CheckedCommand(), 32802u);
  // The preview shows the left half of the thumbnail.
  const Rect thumb = page.ScreenPreview();
  EXPECT_GT(thumb.Width(), 0);

  host.link.requests.clear();
  page.AreaCombo().OnCommand(32816);
  EXPECT_EQ(host.Commands(), (std::vector<SettingsCommand>{SettingsCommand::SetUserSettingWorkAreaInfo,
                                                            SettingsCommand::SaveUserSetting}));

  host.link.requests.clear();
  CheckRadioButton(page.Handle(), 1069, 1070, 1070);
  Click(page.Handle(), 1070);
  EXPECT_EQ(host.link.tablets[kTablet].workArea.TabletWorkMode, 0);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(page.Handle(), 1278)));
  SendDlgItemMessageW(page.Handle(), 1278, TBM_SETPOS, TRUE, 8);
  SendMessageW(page.Handle(), WM_HSCROLL, TB_THUMBPOSITION, reinterpret_cast<LPARAM>(GetDlgItem(page.Handle(), 1278)));
  EXPECT_EQ(host.link.tablets[kTablet].workArea.MouseRate, 8);

  CheckRadioButton(page.Handle(), 1042, 1043, 1043);
  Click(page.Handle(), 1043);
  EXPECT_EQ(host.link.tablets[kTablet].workArea.WorkOrientation, 180);
  EXPECT_EQ(page.DevicePictureId(), 239u);
}

// Two monitors of one model: the one chosen stays checked, its rectangle is
// sent and the red frame is drawn over its part of the thumbnail.
TEST(MappingPage, ChosenMonitorOfOneModelStaysChosen) {
  TestHost host;
  host.TwoMonitorsOfOneModel();
  DeviceMirror& tablet = host.Add(kTablet, false);
  ShownPage shown(host);
  ASSERT_TRUE(shown.created);
  CMapSettingDlg& page = shown.page;
  page.SetDevice(&tablet);
  const Rect thumb = ChildRect(page.Handle(), 1064);
  ASSERT_GT(thumb.Width(), 0);
  const struct {
    uint32_t command;
    RECT monitor;
    const wchar_t* shot;
  } choices[] = {{32802, TestHost::kOneModelSecond, L"mapping-page-one-model-display2.png"},
                 {32801, TestHost::kOneModelFirst, L"mapping-page-one-model-display1.png"},
                 {32802, TestHost::kOneModelSecond, nullptr}};
  for (const auto& c : choices) {
    SCOPED_TRACE(c.command);
    page.ScreenCombo().OnCommand(c.command);
    EXPECT_EQ(page.ScreenCombo().CheckedCommand(), c.command);
    const wire::ScreenMapRecord& sent = host.link.tablets[kTablet].screenMap;
    EXPECT_EQ(sent.ScreenId, TestHost::kOneModelId);
    EXPECT_EQ((Rect{sent.left, sent.top, sent.right, sent.bottom}), FromRECT(c.monitor));
    // The frame over the monitor's share of the 3200 x 1080 desktop.
    const Rect frame = page.ScreenPreview();
    EXPECT_NEAR(frame.left, thumb.left + thumb.Width() * c.monitor.left / 3200.0, 1);
    EXPECT_NEAR(frame.right, thumb.left + thumb.Width() * c.monitor.right / 3200.0, 1);
    EXPECT_NEAR(frame.bottom, thumb.top + thumb.Height() * c.monitor.bottom / 1080.0, 1);
    // The page shown anew (a display change, a tablet chosen again) keeps it.
    page.SetDevice(&tablet);
    EXPECT_EQ(page.ScreenCombo().CheckedCommand(), c.command);
    if (c.shot) {
      page.CaptureDesktop();
      test::Pump(300);
      EXPECT_TRUE(test::SaveWindowShot(page.Handle(), c.shot));
    }
  }
}

TEST(MappingPage, MovedSpeedSliderLeavesNoThumbBehind) {
  TestHost host;
  host.TwoMonitors();
  RecordedMonitorControl control;
  DeviceMirror& tablet = host.Add(kTablet, false);
  tablet.WorkArea.TabletWorkMode = 0;  // mouse mode shows the slider
  tablet.WorkArea.MouseRate = 3;
  ParentWindow parent;
  SetWindowPos(parent.hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  host.window = parent.hwnd;
  CMapSettingDlg page(host, control);
  ASSERT_TRUE(page.CreateModeless(parent.hwnd));
  ShowWindow(page.Handle(), SW_SHOW);
  page.SetDevice(&tablet);
  SetForegroundWindow(parent.hwnd);
  ASSERT_TRUE(test::PumpUntil(5000, [&] { return GetForegroundWindow() == parent.hwnd && IsWindowVisible(page.Handle()); }));
  const HWND slider = GetDlgItem(page.Handle(), 1278);
  ASSERT_TRUE(IsWindowVisible(slider));
  ASSERT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 3);
  RECT thumb{}, channel{};
  SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  SendMessageW(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  POINT grip{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
  ClientToScreen(slider, &grip);
  POINT end{channel.right - 2, grip.y};
  ClientToScreen(slider, &end);
  end.y = grip.y;

  // The thumb dragged by the mouse to the fast end.
  SendAll(page.Handle(), {test::MouseAt(grip.x, grip.y, 0), test::MouseAt(grip.x, grip.y, MOUSEEVENTF_LEFTDOWN),
                          test::MouseAt((grip.x + end.x) / 2, grip.y, 0), test::MouseAt(end.x, grip.y, 0),
                          test::MouseAt(end.x, grip.y, MOUSEEVENTF_LEFTUP)});
  ASSERT_TRUE(test::PumpUntil(4000, [&] { return SendMessageW(slider, TBM_GETPOS, 0, 0) >= 9 && !GetCapture(); }));
  KillTimer(page.Handle(), 77);
  test::Pump(400);
  EXPECT_GE(host.link.tablets[kTablet].workArea.MouseRate, 9);

  // Where the thumb stood, the slider shows the page's picture again (the
  // channel's own line aside): the page's background brush lined up under
  // the slider is what the pixels must be.
  ClientShot shot;
  ASSERT_TRUE(shot.Take(slider));
  const Rect place = ui::ChildRectInParent(slider);
  ui::BitmapImage expected;
  ASSERT_TRUE(expected.Create(place.Width(), place.Height()));
  {
    ui::MemoryDC dc(nullptr);
    ui::SelectedObject selected(dc.Get(), expected.Handle());
    SetBrushOrgEx(dc.Get(), -place.left, -place.top, nullptr);
    RECT all{0, 0, place.Width(), place.Height()};
    ASSERT_NE(page.PatternBrush(), nullptr);
    FillRect(dc.Get(), &all, page.PatternBrush());
    GdiFlush();
  }
  int differing = 0, compared = 0;
  for (int y = thumb.top; y < thumb.bottom; ++y) {
    if (y >= channel.top - 1 && y <= channel.bottom) continue;
    for (int x = thumb.left; x < thumb.right; ++x) {
      ++compared;
      if (!Near(shot.At(x, y), expected.PixelAt(x, y) & 0xFFFFFF, 12)) ++differing;
    }
  }
  EXPECT_GT(compared, 0);
  EXPECT_EQ(differing, 0) << "of " << compared << " pixels where the thumb stood";

  // A themed slider asks for the page's background under itself with the
  // viewport moved to its place: it gets the same part of the picture.
  ui::BitmapImage erased;
  ASSERT_TRUE(erased.Create(place.Width(), place.Height()));
  {
    ui::MemoryDC dc(nullptr);
    ui::SelectedObject selected(dc.Get(), erased.Handle());
    SetViewportOrgEx(dc.Get(), -place.left, -place.top, nullptr);
    EXPECT_EQ(SendMessageW(page.Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.Get()), 0), 1);
    GdiFlush();
  }
  differing = 0;
  for (int y = 0; y < place.Height(); ++y)
    for (int x = 0; x < place.Width(); ++x)
      differing += Near(erased.PixelAt(x, y) & 0xFFFFFF, expected.PixelAt(x, y) & 0xFFFFFF, 0) ? 0 : 1;
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(test::SaveWindowShot(page.Handle(), L"mapping-page-speed.png"));
  DestroyWindow(page.Handle());
}

TEST(MappingPage, PenDisplayOffersMonitorsRotationAndCalibration) {
  TestHost host;
  host.TwoMonitors();
  DeviceMirror& display = host.Add(kPenDisplay, true);
  ShownPage shown(host);
  ASSERT_TRUE(shown.created);
  RecordedMonitorControl& control = shown.control;
  control.answers = false;  // as under Wine: no physical monitor
  CMapSettingDlg& page = shown.page;
  page.SetDevice(&display);
  HMENU list = page.ScreenCombo().ListMenu();
  ASSERT_EQ(GetMenuItemCount(list), 2);  // only the monitors
  EXPECT_EQ(GetMenuItemID(list, 0), 32801u);
  EXPECT_EQ(page.ScreenCombo().CheckedCommand(), 32802u);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(page.Handle(), 1218)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(page.Handle(), 1069)));
  page.CaptureDesktop();
  test::Pump(500);
  EXPECT_TRUE(test::SaveWindowShot(page.Handle(), L"mapping-page-pen-display.png"));

  page.RotationCombo().OnCommand(32826);
  EXPECT_EQ(Without(control.calls, "pause"),
            (std::vector<std::string>{"load -1920,0,0,1080", "mode \\\\.\\DISPLAY2 1080x1920 o1"}));
  EXPECT_EQ(page.RotationCombo().CheckedCommand(), 32824u);
  EXPECT_TRUE(host.link.requests.empty());  // nothing is saved
}

}  // namespace
}  // namespace corv
