/*
 * Runs the pen code against the real Windows desktop, registry and display settings. The injection
 * tests build raw report records, pass them to DecodeReport, and then compare the actual cursor
 * position and the clicks a full-screen window received with what the mapping left in pen_. Pen
 * state carries over from one report to the next, so the order of hover, press, lift and leave
 * matters. The remaining tests read the real monitor layout, replace the monitor tables from a
 * second thread while resolving a mapping, and check registry values. They expect a single 1920 by
 * 1080 screen and the right to write under HKEY_LOCAL_MACHINE.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

#include "service/display/MonitorSource.h"
#include "service/display/MonitorTables.h"
#include "service/device/TabletPcFlags.h"
#include "service/device/TabletReportSink.h"
#include "service/pen/core/ReportDecoder.h"
#include "service/display/core/ScreenMap.h"
#include "tests/support/WaitUntil.h"

namespace corv {
namespace {

// A full-screen window that records the clicks it receives.
class ClickWindow {
 public:
  ClickWindow() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"CorvPenClickWindow";
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // The class stays registered for the life of the process, so registration fails for later
    // windows and they use the existing class; the result is not needed.
    RegisterClassW(&wc);
    // A borderless popup at 0, 0 makes client coordinates equal to screen coordinates, which lets
    // the tests compare recorded clicks with the cursor. Being topmost over the whole primary
    // screen, it is what the clicks hit.
    m_Window = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"pen", WS_POPUP | WS_VISIBLE, 0, 0,
                               GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                               wc.hInstance, nullptr);
    // Messages sent during CreateWindowExW arrive before this pointer is set, which is why Proc
    // checks it for null.
    SetWindowLongPtrW(m_Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetForegroundWindow(m_Window);
    Pump();
  }
  ~ClickWindow() { DestroyWindow(m_Window); }

  // Dispatches the clicks that were sent: SendInput of this thread has
  // queued them already. Short and bounded: some checks are that no click came.
  void Pump() {
    // The loop runs for the full 80 milliseconds even when the queue is empty, so that a late
    // click is still seen; every Pen call costs this much time.
    DWORD end = GetTickCount() + 80;
    while (GetTickCount() < end) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      Sleep(5);
    }
  }

  std::vector<POINT> Downs;
  std::vector<POINT> Ups;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<ClickWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)) {
      // The position is packed as two signed 16-bit values; the cast to short keeps negative ones
      // negative.
      POINT p = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      (message == WM_LBUTTONDOWN ? self->Downs : self->Ups).push_back(p);
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
  HWND m_Window = nullptr;
};

POINT Cursor() {
  POINT p = {};
  GetCursorPos(&p);
  return p;
}

// A 2-byte HID tablet fed through the decoder, the mapping and SendInput.
class InjectionTest : public ::testing::Test {
 protected:
  InjectionTest() {
    RefreshMonitors();
    // Held as a shared pointer because env_ stores a plain one: a later refresh may publish new
    // tables while these are still in use.
    tables_ = CurrentMonitorTables();
    env_.Monitors = tables_.get();
    device_.VendorId = 0x6A1D;
    device_.ProductId = 0x0003;
    device_.MaxX = 10000;
    device_.MaxY = 6000;
    device_.MaxPressure = 8191;
    device_.InRangeStatus = 0xA0;
    device_.OutOfRangeStatus = 0xC0;
    pen_.DeviceMode = 0;
    // With the middle at 0.5, 0.5 and the right end at 1.0 the pressure curve is a straight line.
    settings_.PressureMiddleX = 0.5f;
    settings_.PressureMiddleY = 0.5f;
    settings_.PressureRight = 1.0f;
    settings_.WorkRight = 10000;
    settings_.WorkBottom = 6000;
  }

  void Pen(uint8_t status, uint16_t x, uint16_t y) {
    // X and Y are stored low byte first, so 5000 (0x1388) becomes 0x88, 0x13. The pressure is
    // 0x1000 while the tip bit is set and 0 otherwise; the bytes not listed, tilt among them, are
    // zero.
    uint8_t record[kReportRecordSize] = {2,
                                         status,
                                         static_cast<uint8_t>(x),
                                         static_cast<uint8_t>(x >> 8),
                                         static_cast<uint8_t>(y),
                                         static_cast<uint8_t>(y >> 8),
                                         0x00,
                                         static_cast<uint8_t>(status & 1 ? 0x10 : 0)};
    DecodeReport(context_, env_, sink_, record);
    window_.Pump();
  }

  // The pixel that an absolute mouse coordinate lands on (0-65535 over the
  // primary screen).
  static POINT PixelOf(int32_t mouseX, int32_t mouseY) {
    // Whole-number division gives the pixel rounded down for coordinates on the primary screen,
    // for example 32768 * 1920 / 65536 = 960.
    return {static_cast<LONG>(int64_t{mouseX} * GetSystemMetrics(SM_CXSCREEN) / 65536),
            static_cast<LONG>(int64_t{mouseY} * GetSystemMetrics(SM_CYSCREEN) / 65536)};
  }

  // Hovers at a tablet point and checks that the cursor went where the
  // mapping said, and near where it should be on the screen.
  void ExpectCursorAt(POINT at, LONG nearX, LONG nearY) {
    // The exact comparison alone would accept a wrong mapping that the cursor followed faithfully;
    // the second pair of numbers is independent of pen_. The margin covers rounding: 5000 scales
    // to 4999 of 10000, which is pixel 959 and not 960.
    POINT expected = PixelOf(pen_.Mouse.X, pen_.Mouse.Y);
    EXPECT_EQ(at.x, expected.x);
    EXPECT_EQ(at.y, expected.y);
    EXPECT_NEAR(at.x, nearX, 2);
    EXPECT_NEAR(at.y, nearY, 2);
  }

  // Hovers, touches and lifts at one tablet point; returns where the cursor was.
  POINT Stroke(uint16_t x, uint16_t y) {
    Pen(0xA0, x, y);
    Pen(0xA0, x, y);
    // Taken before the press, so the callers can check that the click landed where the pen was
    // hovering.
    const POINT at = test::WaitForCursor(PixelOf(pen_.Mouse.X, pen_.Mouse.Y));
    Pen(0xA1, x, y);
    Pen(0xA0, x, y);
    Pen(0xC0, x, y);
    return at;
  }

  ClickWindow window_;
  std::shared_ptr<const MonitorTables> tables_;
  PenEnvironment env_;
  DeviceDescription device_;
  TabletSettings settings_;
  PenState pen_;
  int32_t code_ = 0;
  // Refers to the four members before it, so tests can change settings_ or code_ between reports
  // without building a new context.
  PenContext context_{device_, settings_, pen_, code_};
  TabletReportSink sink_{nullptr, nullptr};
};

TEST_F(InjectionTest, AbsoluteModeMovesTheCursorAndClicks) {
  ASSERT_TRUE(test::PlaceCursor({10, 10}));
  POINT at = Stroke(5000, 3000);
  ExpectCursorAt(at, 960, 540);
  ASSERT_EQ(window_.Downs.size(), 1u);
  EXPECT_EQ(window_.Downs[0].x, at.x);
  EXPECT_EQ(window_.Downs[0].y, at.y);
  // Releases: entering range, lifting the tip, leaving range; all in place.
  ASSERT_FALSE(window_.Ups.empty());
  EXPECT_EQ(window_.Ups.back().x, at.x);

  at = Stroke(2500, 1500);
  ExpectCursorAt(at, 480, 270);
  EXPECT_EQ(window_.Downs.size(), 2u);
}

TEST_F(InjectionTest, WorkAreaAndLeftHandOrientation) {
  settings_.WorkLeft = 1000;
  settings_.WorkTop = 1000;
  settings_.WorkRight = 2000;
  settings_.WorkBottom = 2000;
  // The middle of the work area is the middle of the screen.
  POINT at = Stroke(1500, 1500);
  ExpectCursorAt(at, 960, 540);
  ASSERT_EQ(window_.Downs.size(), 1u);

  // Outside the work area nothing moves.
  ASSERT_TRUE(test::PlaceCursor({100, 100}));
  // Two reports, so that neither entering range nor the hover after it may move the cursor.
  Pen(0xA0, 500, 500);
  Pen(0xA0, 500, 500);
  EXPECT_EQ(Cursor().x, 100);

  // Left-handed: the work area's near corner maps to the far corner.
  settings_.WorkOrientation = 180;
  // The mirrored area is 8000 to 9000 by 4000 to 5000. 250 units in gives 10000 - 2497 = 7503
  // across, three quarters of the screen, or about pixel 1440.
  at = Stroke(8250, 4250);  // a quarter into the mirrored work area
  ExpectCursorAt(at, 1440, 810);
  EXPECT_EQ(window_.Downs.size(), 2u);
}

TEST_F(InjectionTest, RelativeModeMovesByTheRateAndClicks) {
  // Without pointer acceleration the cursor moves by exactly what is sent.
  int saved[3] = {};
  SystemParametersInfoW(SPI_GETMOUSE, 0, saved, 0);
  int none[3] = {0, 0, 0};
  // Pointer acceleration is a setting of the whole session, so the saved values are put back at
  // the end of the test.
  SystemParametersInfoW(SPI_SETMOUSE, 0, none, 0);
  settings_.TabletWorkMode = 0;
  settings_.MouseRate = 10;
  ASSERT_TRUE(test::PlaceCursor({800, 500}));
  Pen(0xA0, 5000, 3000);  // entering range: no motion
  EXPECT_EQ(Cursor().x, 800);
  Pen(0xA0, 5400, 3200);  // 400 units at rate 10: 100 steps
  // One step is 4 units at this rate, so 400 and 200 units make 100 and 50 steps. Scaled by 65535
  // over the tablet's extent they are 655 and 546 pixels, which puts the cursor at 1455, 1046,
  // still on the screen.
  POINT expected = {800 + static_cast<LONG>(100 * 65535 / 10000), 500 + static_cast<LONG>(50 * 65535 / 6000)};
  POINT at = test::WaitForCursor(expected);
  EXPECT_EQ(at.x, expected.x);
  EXPECT_EQ(at.y, expected.y);
  Pen(0xA1, 5400, 3200);
  Pen(0xA0, 5400, 3200);
  ASSERT_EQ(window_.Downs.size(), 1u);
  EXPECT_EQ(window_.Downs[0].x, at.x);
  // Exactly one release, because entering range sends none in relative mode and the pen does not
  // leave range here.
  EXPECT_EQ(window_.Ups.size(), 1u);
  // The Wintab point follows the cursor.
  EXPECT_EQ(pen_.Wintab.X, static_cast<uint16_t>(50000.0 / GetSystemMetrics(SM_CXVIRTUALSCREEN) * at.x));
  SystemParametersInfoW(SPI_SETMOUSE, 0, saved, 0);
}

TEST(MonitorSourceTest, RealEnumerationFindsTheScreen) {
  Win32MonitorSource source;
  MonitorLayout layout;
  source.ReadLayout(layout);
  EXPECT_EQ(layout.VirtualScreen, (DesktopRect{0, 0, 1920, 1080}));
  EXPECT_EQ(layout.PrimaryWidth, 1920);
  ASSERT_GE(layout.Monitors.size(), 1u);
  EXPECT_EQ(layout.Monitors[0].Rect, (DesktopRect{0, 0, 1920, 1080}));
  ASSERT_GE(layout.Adapters.size(), 1u);
  EXPECT_TRUE(layout.Adapters[0].HasMode);
  EXPECT_EQ(layout.Adapters[0].Mode.Width, 1920u);

  // A null source brings back the real enumeration, so the tables below describe the actual
  // screen.
  SetMonitorSource(nullptr);
  RefreshMonitors();
  std::shared_ptr<const MonitorTables> t = CurrentMonitorTables();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->MonitorCount, 1);
  // Monitor records are counted from 1: the single monitor is at index 1, and a second one would
  // be at index 2.
  EXPECT_EQ(t->Second.Records[1].Rect, (DesktopRect{0, 0, 1920, 1080}));
  EXPECT_DOUBLE_EQ(t->First.Records[1].Scale, 1.0);
}

// Builds a 1920 by 1080 primary and a 1280 by 1024 second monitor with its left edge at
// secondLeft. The device ids do not depend on the position, so the second monitor keeps its
// identity when it moves.
MonitorLayout TwoMonitorLayout(int32_t secondLeft) {
  MonitorLayout layout;
  layout.PrimaryWidth = 1920;
  layout.PrimaryHeight = 1080;
  const DesktopRect rects[] = {{0, 0, 1920, 1080}, {secondLeft, 0, secondLeft + 1280, 1024}};
  const char16_t* ids[] = {u"MONITOR\\AAA0001\\x", u"MONITOR\\BBB0002\\x"};
  for (int i = 0; i < 2; ++i) {
    LayoutMonitor m;
    m.Rect = rects[i];
    m.HasMode = true;
    m.Mode = {rects[i].Left, rects[i].Top, static_cast<uint32_t>(rects[i].Width()),
              static_cast<uint32_t>(rects[i].Height()), 0};
    layout.Monitors.push_back(m);
    LayoutAdapter a;
    a.HasMode = true;
    a.Mode = m.Mode;
    for (int k = 0; ids[i][k]; ++k) a.MonitorDeviceId[k] = ids[i][k];
    layout.Adapters.push_back(a);
  }
  // The bounding box of both monitors: 0 to 3200 for a second monitor at 1920, and -1280 to 1920
  // for one at -1280. The primary is the taller one, so the bottom stays 1080.
  layout.VirtualScreen = {std::min(0, secondLeft), 0, std::max(1920, secondLeft + 1280), 1080};
  return layout;
}

TEST(MonitorSourceTest, DisplayChangesNeverShowAReaderAnIncompleteTable) {
  FixedMonitorSource source(TwoMonitorLayout(1920));
  SetMonitorSource(&source);
  RefreshMonitors();
  const uint32_t second = CurrentMonitorTables()->First.Records[2].MonitorId;

  // The user chose the second monitor; it moves from right to left of the
  // primary and back while pen reports resolve the mapping.
  std::atomic<bool> stop{false};
  std::thread changes([&] {
    for (int i = 0; i < 300; ++i) {
      source.SetLayout(TwoMonitorLayout(i % 2 ? -1280 : 1920));
      RefreshMonitors();
    }
    stop = true;
  });
  DeviceDescription device;
  TabletSettings settings;
  settings.m_MonitorId = second;
  int reports = 0;
  // The second condition guarantees at least one check even if the other thread finishes first.
  while (!stop || reports == 0) {
    // Each pass holds its own reference, so the tables it reads stay alive when a refresh replaces
    // them.
    std::shared_ptr<const MonitorTables> t = CurrentMonitorTables();
    UpdateScreenMap(device, settings, *t);
    ASSERT_EQ(settings.m_MonitorId, second);
    // The width is 1280 in both positions. Edges mixed from two layouts would give something else,
    // such as 0 - 1920 = -1920.
    ASSERT_EQ(settings.m_MonitorRight - settings.m_MonitorLeft, 1280);
    ++reports;
  }
  changes.join();
  // The source is a local object, so it is withdrawn before it goes out of scope, and after the
  // thread using it has ended.
  SetMonitorSource(nullptr);
}

TEST(TabletPcFlagsTest, WrittenOnlyForMajorVersionSix) {
  // Removes what an earlier run may have left, so that the missing key below proves that nothing
  // was written for 5.1.
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\Tablet PC");
  EXPECT_EQ(WriteTabletPCFlags(0x0105), 0);  // 5.1
  HKEY key = nullptr;
  EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\Tablet PC", 0, KEY_READ, &key),
            ERROR_SUCCESS);

  // The low byte is the major version and the next one the minor, as GetVersion packs them; the
  // upper 16 bits must not affect the decision.
  EXPECT_EQ(WriteTabletPCFlags(0x23F00206), 0);  // 6.2
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\Tablet PC", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  DWORD value = 0, size = sizeof value, type = 0;
  ASSERT_EQ(RegQueryValueExW(key, L"DeviceKind", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(value, 140u);
  // RegQueryValueExW uses this both as the buffer size and as the returned length, so it is set
  // again for each query.
  size = sizeof value;
  ASSERT_EQ(RegQueryValueExW(key, L"IsTabletPC", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(value, 396u);
  RegCloseKey(key);
}

// A virtual digitizer that keeps what is written to it.
class RecordingDigitizer : public DeviceIo {
 public:
  bool GetAttributes(HidAttributes&) override { return false; }
  bool GetCapabilities(HidCapabilities&) override { return false; }
  bool GetIndexedString(uint32_t, uint8_t*, size_t) override { return false; }
  bool InitializeWinUsb() override { return false; }
  bool GetStringDescriptor(uint8_t, uint16_t, uint8_t*, size_t, size_t*) override { return false; }
  bool QueryInterfaceEndpointCount(uint8_t&) override { return false; }
  bool QueryPipe(uint8_t, UsbPipe&) override { return false; }
  bool BeginRead(uint8_t*, size_t, uint8_t) override { return false; }
  ReadStatus WaitRead(uint32_t) override { return ReadStatus::Failed; }
  void FinishRead() override {}
  void CancelRead() override {}
  bool Write(const uint8_t* bytes, size_t length, uint32_t) override {
    // Copies the bytes, because the buffer belongs to the caller and may be reused after the call.
    Reports.emplace_back(bytes, bytes + length);
    return true;
  }
  uint32_t LastError() override { return 0; }
  std::vector<std::vector<uint8_t>> Reports;
};

TEST_F(InjectionTest, InkPathWritesWholePenReportsToTheVirtualDigitizer) {
  RecordingDigitizer digitizer;
  // Takes the place of sink_ for this test, so that reports reach the recorder.
  TabletReportSink sink(nullptr, &digitizer);
  env_.HasVirtualDigitizer = true;
  settings_.WindowsInk = 1;
  POINT before = Cursor();
  // Tip down at 5000, 3000 with pressure 0x1000, then tilt 5 and 0xFB, which is -5 as a signed
  // byte.
  uint8_t record[kReportRecordSize] = {2, 0xA1, 0x88, 0x13, 0xB8, 0x0B, 0x00, 0x10, 0x05, 0xFB};
  DecodeReport(context_, env_, sink, record);
  ASSERT_EQ(digitizer.Reports.size(), 1u);
  const std::vector<uint8_t>& r = digitizer.Reports[0];
  ASSERT_EQ(r.size(), 65u);
  const uint8_t head[] = {0x09, 0x0A, 0x02, 0xA1};
  EXPECT_TRUE(std::equal(std::begin(head), std::end(head), r.begin()));
  EXPECT_EQ(r[4] | (r[5] << 8), pen_.Ink.X);
  EXPECT_EQ(r[8] | (r[9] << 8), 4096);  // 0x1000 of 8191 on the linear curve
  EXPECT_EQ(static_cast<int8_t>(r[10]), 5);
  EXPECT_EQ(static_cast<int8_t>(r[11]), -5);
  window_.Pump();
  // The window is pumped first, so that a stray mouse event would have had time to move the
  // cursor.
  EXPECT_EQ(Cursor().x, before.x);  // the Ink path leaves the pointer alone
}

}  // namespace
}  // namespace corv
