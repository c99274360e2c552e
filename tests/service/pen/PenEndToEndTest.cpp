// Pen reports of scripted tablets played through the whole scripted service
// move the real cursor and click a window of this process: absolute mode over
// the whole tablet, with a work area, left-handed, and relative mode.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "service/display/MonitorSource.h"
#include "service/pen/core/PenMapping.h"
#include "tests/support/ScriptedService.h"
#include "tests/support/WaitUntil.h"
#include "tests/xml/TempFolder.h"

namespace corv {
namespace {

using corv::testing::ScriptedService;
using corv::testing::ScriptedTablet;

// The hid2 family's extents; the tablets differ in their product id (each a
// model the service accepts, without quirks) and so in their settings.
constexpr uint32_t kMaxX = 32767;
constexpr uint32_t kMaxY = 20000;

struct TabletSetup {
  const char* Name;
  uint16_t ProductId;
  uint32_t WorkLeft, WorkTop, WorkRight, WorkBottom;
  uint16_t Orientation;
  int WorkMode;  // 1 absolute, 0 relative
  int MouseRate;
  // The screen mapping: the whole desktop, or 1 and the part of it.
  uint32_t ScreenId = 0;
  LONG MapLeft = 0, MapTop = 0, MapRight = 1920, MapBottom = 1080;
};

constexpr TabletSetup kWhole{"whole", 0x0001, 0, 0, kMaxX, kMaxY, 0, 1, 4};
constexpr TabletSetup kArea{"area", 0x0002, 8000, 5000, 24000, 15000, 0, 1, 4};
constexpr TabletSetup kLeftHand{"lefthand", 0x0004, 8000, 5000, 24000, 15000, 180, 1, 4};
constexpr TabletSetup kRelative{"relative", 0x0006, 0, 0, kMaxX, kMaxY, 0, 0, 10};
constexpr TabletSetup kPart{"part", 0x0003, 0, 0, kMaxX, kMaxY, 0, 1, 4, 1, 960, 540, 1920, 1080};
constexpr TabletSetup kSetups[] = {kWhole, kArea, kLeftHand, kRelative, kPart};

std::string DeviceElement(const TabletSetup& t) {
  char name[16];
  snprintf(name, sizeof name, "QZ_6A1D_%04X", t.ProductId);
  return std::string("<") + name + ">" + "<WindowsInk>0</WindowsInk><ScreenId>" + std::to_string(t.ScreenId) + "</ScreenId>" +
         "<TabletMonitorNumber>0</TabletMonitorNumber><WorkOrientation>" + std::to_string(t.Orientation) +
         "</WorkOrientation><TabletWorkMode>" + std::to_string(t.WorkMode) + "</TabletWorkMode><MouseRate>" +
         std::to_string(t.MouseRate) + "</MouseRate><AntiAliasing>0</AntiAliasing>" +
         "<PenInfo><PressureLeft>0</PressureLeft><PressureMiddleX>0.5</PressureMiddleX>"
         "<PressureMiddleY>0.5</PressureMiddleY><PressureRight>1</PressureRight></PenInfo>"
         "<ScreenMap><left>" + std::to_string(t.MapLeft) + "</left><top>" + std::to_string(t.MapTop) +
         "</top><right>" + std::to_string(t.MapRight) + "</right><bottom>" + std::to_string(t.MapBottom) +
         "</bottom></ScreenMap><WorkArea><left>" + std::to_string(t.WorkLeft) + "</left><top>" + std::to_string(t.WorkTop) +
         "</top><right>" + std::to_string(t.WorkRight) + "</right><bottom>" + std::to_string(t.WorkBottom) +
         "</bottom></WorkArea></" + name + ">";
}

// A full-screen window of this process that counts the clicks it gets.
class TargetWindow {
 public:
  TargetWindow() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"CorvPenTargetWindow";
    RegisterClassW(&wc);
    m_Window = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"target", WS_POPUP | WS_VISIBLE, 0, 0,
                               GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                               wc.hInstance, nullptr);
    SetForegroundWindow(m_Window);
    PumpUntil([this] { return GetForegroundWindow() == m_Window; }, 5000);
  }
  ~TargetWindow() { DestroyWindow(m_Window); }

  // Pumps until `done` holds or the time is up; whether it holds.
  static bool PumpUntil(const std::function<bool()>& done, DWORD ms) {
    const DWORD start = GetTickCount();
    for (;;) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      if (done()) return true;
      if (GetTickCount() - start > ms) return false;
      Sleep(5);
    }
  }

  static inline int Downs = 0;
  static inline POINT LastDown = {};

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) {
      ++Downs;
      LastDown = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
  HWND m_Window = nullptr;
};

class PenEndToEndTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The service's relative input should move by exactly what it sends: no
    // pointer acceleration while these tests run.
    SystemParametersInfoW(SPI_GETMOUSE, 0, s_SavedAcceleration, 0);
    int none[3] = {0, 0, 0};
    SystemParametersInfoW(SPI_SETMOUSE, 0, none, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);

    s_AppData = new test::TempFolder();
    SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", s_AppData->Path().c_str());
    CreateDirectoryW(s_AppData->File(L"Ostvale").c_str(), nullptr);
    std::string config = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>";
    for (const TabletSetup& t : kSetups) config += DeviceElement(t);
    config += "</Config>\n";
    test::WriteFileBytes(s_AppData->File(L"Ostvale\\config_user.xml"), config);

    s_Service = new ScriptedService();
    s_Started = s_Service->Start();
    for (const TabletSetup& t : kSetups) {
      ScriptedTablet tablet = ScriptedTablet::Family(t.Name, "hid2");
      tablet.Description.ProductId = t.ProductId;
      s_Started = s_Started && s_Service->Plug(tablet);
    }
  }
  static void TearDownTestSuite() {
    if (s_Service) s_Service->Quit();
    delete s_Service;
    s_Service = nullptr;
    SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", nullptr);
    delete s_AppData;
    s_AppData = nullptr;
    SystemParametersInfoW(SPI_SETMOUSE, 0, s_SavedAcceleration, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
  }

  void SetUp() override {
    ASSERT_TRUE(s_Started);
    TargetWindow::Downs = 0;
  }

  // Plays one pen report and waits until the service has processed it: the
  // input it caused has been sent (a move may reach the cursor later still,
  // so a check that it moved waits for it, one that it did not reads now).
  void Pen(const TabletSetup& t, uint8_t status, uint16_t x, uint16_t y) {
    const uint16_t pressure = (status & 1) ? 0x0800 : 0;
    uint64_t before = Processed(t);
    ASSERT_TRUE(s_Service->Play(t.Name, {0x02, status, static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8),
                                         static_cast<uint8_t>(y), static_cast<uint8_t>(y >> 8),
                                         static_cast<uint8_t>(pressure), static_cast<uint8_t>(pressure >> 8), 0, 0,
                                         0, 0}));
    test::WaitUntil([&] { return Processed(t) > before; }, 10000);
    ASSERT_GT(Processed(t), before);
  }

  uint64_t Processed(const TabletSetup& t) {
    for (const testing::ListedTablet& listed : s_Service->List()) {
      if (listed.Hex("pid") == t.ProductId) return listed.Number("done");
    }
    return 0;
  }

  // Waits until the target window has had more clicks than `before`.
  static void WaitForClickAfter(int before) {
    TargetWindow::PumpUntil([&] { return TargetWindow::Downs > before; }, 10000);
  }

  // Where the pen at a tablet point should put the cursor: the mapping run
  // here over the same monitors and settings, then SendInput's conversion.
  static POINT ExpectedPixel(const TabletSetup& t, uint16_t x, uint16_t y) {
    MonitorTables tables;
    MonitorLayout layout;
    Monitors().ReadLayout(layout);
    BuildMonitorTables(layout, tables);
    DeviceDescription device;
    device.MaxX = kMaxX;
    device.MaxY = kMaxY;
    TabletSettings settings;
    settings.WorkLeft = t.WorkLeft;
    settings.WorkTop = t.WorkTop;
    settings.WorkRight = t.WorkRight;
    settings.WorkBottom = t.WorkBottom;
    settings.WorkOrientation = t.Orientation;
    PenState pen;
    pen.PenX = x;
    pen.PenY = y;
    int32_t code = 0;
    PenContext context{device, settings, pen, code};
    PenEnvironment env;
    env.Monitors = &tables;
    ResolveOutputRects(device, settings, env);
    EXPECT_EQ(MapPenPoint(context, env), MapResult::Mapped);
    return {static_cast<LONG>(int64_t{pen.Mouse.X} * GetSystemMetrics(SM_CXSCREEN) / 65536),
            static_cast<LONG>(int64_t{pen.Mouse.Y} * GetSystemMetrics(SM_CYSCREEN) / 65536)};
  }

  void ExpectStrokeAt(const TabletSetup& t, uint16_t x, uint16_t y, LONG nearX, LONG nearY) {
    ASSERT_TRUE(test::PlaceCursor({5, 5}));
    Pen(t, 0xA0, x, y);
    Pen(t, 0xA0, x, y);
    const POINT expected = ExpectedPixel(t, x, y);
    const POINT at = test::WaitForCursor(expected);
    EXPECT_EQ(at.x, expected.x) << t.Name;
    EXPECT_EQ(at.y, expected.y) << t.Name;
    EXPECT_NEAR(at.x, nearX, 2) << t.Name;
    EXPECT_NEAR(at.y, nearY, 2) << t.Name;
    const int downs = TargetWindow::Downs;
    Pen(t, 0xA1, x, y);
    Pen(t, 0xA0, x, y);
    Pen(t, 0xC0, x, y);
    WaitForClickAfter(downs);
    EXPECT_EQ(TargetWindow::Downs, downs + 1) << t.Name;
    EXPECT_EQ(TargetWindow::LastDown.x, at.x) << t.Name;
    EXPECT_EQ(TargetWindow::LastDown.y, at.y) << t.Name;
  }

  TargetWindow m_Window;
  static inline test::TempFolder* s_AppData = nullptr;
  static inline ScriptedService* s_Service = nullptr;
  static inline bool s_Started = false;
  static inline int s_SavedAcceleration[3] = {};
};

TEST_F(PenEndToEndTest, AbsoluteModeOverTheWholeTablet) {
  ExpectStrokeAt(kWhole, kMaxX / 2, kMaxY / 2, 960, 540);
  ExpectStrokeAt(kWhole, kMaxX / 4, kMaxY * 3 / 4, 480, 810);
}

TEST_F(PenEndToEndTest, AbsoluteModeWithAWorkArea) {
  ExpectStrokeAt(kArea, 16000, 10000, 960, 540);
  ExpectStrokeAt(kArea, 12000, 7500, 480, 270);
  // Outside the work area the pen does not move the cursor.
  ASSERT_TRUE(test::PlaceCursor({5, 5}));
  Pen(kArea, 0xA0, 2000, 2000);
  Pen(kArea, 0xA0, 2000, 2000);
  POINT at;
  GetCursorPos(&at);
  EXPECT_EQ(at.x, 5);
  Pen(kArea, 0xC0, 2000, 2000);
}

TEST_F(PenEndToEndTest, LeftHandedWorkAreaIsTurnedHalfWay) {
  // The work area mirrored into the tablet: 8767..24767 by 5000..15000, with
  // its near corner at the screen's far corner.
  ExpectStrokeAt(kLeftHand, 12767, 7500, 1440, 810);
}

TEST_F(PenEndToEndTest, RelativeModeMovesByTheRate) {
  ASSERT_TRUE(test::PlaceCursor({800, 500}));
  Pen(kRelative, 0xA0, 10000, 10000);
  Pen(kRelative, 0xA0, 10400, 10200);  // rate 10: a quarter of the motion
  const POINT expected{800 + static_cast<LONG>(100 * 65535 / kMaxX), 500 + static_cast<LONG>(50 * 65535 / kMaxY)};
  const POINT at = test::WaitForCursor(expected);
  EXPECT_EQ(at.x, expected.x);
  EXPECT_EQ(at.y, expected.y);
  const int downs = TargetWindow::Downs;
  Pen(kRelative, 0xA1, 10400, 10200);
  Pen(kRelative, 0xA0, 10400, 10200);
  Pen(kRelative, 0xC0, 10400, 10200);
  WaitForClickAfter(downs);
  EXPECT_EQ(TargetWindow::Downs, downs + 1);
  EXPECT_EQ(TargetWindow::LastDown.x, at.x);
}

// A tablet point inside pixel p (its share of the tablet, or of the work area,
// falls in p) puts the pointer on p, or on the pixel before it: the work area
// spans one unit more than the tablet's range. Never two before; the far
// corner reaches the last pixel, so the screen's edge can be hit.
TEST_F(PenEndToEndTest, ThePenLandsOnThePixelItMapsTo) {
  // The first and the last tablet unit whose share of [origin, origin +
  // size) pixels falls in pixel p.
  auto firstUnit = [](LONG p, LONG origin, LONG size, uint32_t max) {
    return static_cast<uint16_t>(((int64_t{p} - origin) * (max + 1) + size - 1) / size);
  };
  auto lastUnit = [&](LONG p, LONG origin, LONG size, uint32_t max) {
    return static_cast<uint16_t>(firstUnit(p + 1, origin, size, max) - 1);
  };
  for (const TabletSetup* t : {&kWhole, &kPart}) {
    const LONG w = t->MapRight - t->MapLeft;
    const LONG h = t->MapBottom - t->MapTop;
    struct Point {
      const char* What;
      uint16_t X, Y;
      POINT Pixel;
      bool Exact;
    };
    std::vector<Point> points = {
        {"origin", 0, 0, {t->MapLeft, t->MapTop}, true},
        {"far corner", static_cast<uint16_t>(kMaxX), static_cast<uint16_t>(kMaxY),
         {t->MapRight - 1, t->MapBottom - 1}, true},
    };
    for (POINT p : {POINT{t->MapLeft + 100, t->MapTop + 50}, POINT{t->MapLeft + w / 2, t->MapTop + h / 2}}) {
      points.push_back({"first unit of", firstUnit(p.x, t->MapLeft, w, kMaxX), firstUnit(p.y, t->MapTop, h, kMaxY),
                        p, false});
      points.push_back({"last unit of", lastUnit(p.x, t->MapLeft, w, kMaxX), lastUnit(p.y, t->MapTop, h, kMaxY),
                        p, false});
    }
    for (const Point& pt : points) {
      SCOPED_TRACE(::testing::Message() << t->Name << ", " << pt.What << " pixel " << pt.Pixel.x << ","
                                        << pt.Pixel.y << ", tablet " << pt.X << "," << pt.Y);
      auto landed = [&](const POINT& at) {
        const LONG slack = pt.Exact ? 0 : 1;
        return at.x <= pt.Pixel.x && at.x >= pt.Pixel.x - slack && at.y <= pt.Pixel.y &&
               at.y >= pt.Pixel.y - slack;
      };
      SetCursorPos(5, 5);
      Pen(*t, 0xA0, pt.X, pt.Y);
      Pen(*t, 0xA0, pt.X, pt.Y);
      POINT at{};
      TargetWindow::PumpUntil([&] { return GetCursorPos(&at) && landed(at); }, 3000);
      EXPECT_TRUE(landed(at)) << "the pointer is at " << at.x << "," << at.y;
      if (pt.Exact) {
        // The click carries the position too.
        const int downs = TargetWindow::Downs;
        Pen(*t, 0xA1, pt.X, pt.Y);
        TargetWindow::PumpUntil([&] { return TargetWindow::Downs > downs; }, 3000);
        EXPECT_EQ(TargetWindow::Downs, downs + 1);
        EXPECT_EQ(TargetWindow::LastDown.x, pt.Pixel.x);
        EXPECT_EQ(TargetWindow::LastDown.y, pt.Pixel.y);
        Pen(*t, 0xA0, pt.X, pt.Y);
      }
      Pen(*t, 0xC0, pt.X, pt.Y);
    }
  }
}

// A tablet may send its out-of-range report with zero or stale coordinates:
// leaving range with the tip down releases the button where the stroke ended,
// in absolute and in relative mode, and never moves the pointer.
TEST_F(PenEndToEndTest, LeavingRangeNeverMovesThePointer) {
  struct Point {
    uint16_t X, Y;
  };
  for (const TabletSetup* t : {&kWhole, &kRelative}) {
    for (Point leave : {Point{0, 0}, Point{26000, 4000}}) {
      SCOPED_TRACE(::testing::Message() << t->Name << ", leaving at " << leave.X << "," << leave.Y);
      ASSERT_TRUE(test::PlaceCursor({800, 500}));
      const int downs = TargetWindow::Downs;
      Pen(*t, 0xA0, 16000, 10000);
      Pen(*t, 0xA1, 16000, 10000);
      Pen(*t, 0xA1, 16400, 10200);  // the stroke ends here
      // Absolute: where the mapping puts that point; relative (rate 10): a
      // quarter of the 400 by 200 units moved since the pen came into range.
      const POINT end = t->WorkMode != 0 ? ExpectedPixel(*t, 16400, 10200)
                                         : POINT{800 + static_cast<LONG>(100 * 65535 / kMaxX),
                                                 500 + static_cast<LONG>(50 * 65535 / kMaxY)};
      POINT at = test::WaitForCursor(end);
      ASSERT_EQ(at.x, end.x);
      ASSERT_EQ(at.y, end.y);
      Pen(*t, 0xC0, leave.X, leave.Y);
      GetCursorPos(&at);
      EXPECT_EQ(at.x, end.x);
      EXPECT_EQ(at.y, end.y);
      WaitForClickAfter(downs);
      EXPECT_EQ(TargetWindow::Downs, downs + 1);
      EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0) << "the button is released";
    }
  }
}

}  // namespace
}  // namespace corv

namespace corv {
namespace {

// With the virtual digitizer present and one monitor, the absolute mouse path
// writes the digitizer's mouse reports instead of moving the cursor itself;
// leaving range lets go where the pen was, whatever the out-of-range report
// says.
TEST(PenDigitizerEndToEndTest, OneMonitorMousePathWritesDigitizerMouseReports) {
  test::TempFolder appData;
  SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", appData.Path().c_str());
  CreateDirectoryW(appData.File(L"Ostvale").c_str(), nullptr);
  test::WriteFileBytes(appData.File(L"Ostvale\\config_user.xml"),
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>" + DeviceElement(kWhole) + "</Config>\n");
  ScriptedService service;
  ASSERT_TRUE(service.Start({"--digitizer"}));
  ScriptedTablet tablet = ScriptedTablet::Family(kWhole.Name, "hid2");
  tablet.Description.ProductId = kWhole.ProductId;
  ASSERT_TRUE(service.Plug(tablet));
  for (uint8_t status : {0xA0, 0xA1}) {
    ASSERT_TRUE(service.Play(kWhole.Name, {0x02, status, 0xFF, 0x3F, 0x10, 0x27, 0, 0, 0, 0, 0, 0}));
  }
  ASSERT_TRUE(service.Play(kWhole.Name, {0x02, 0xC0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));  // out of range at 0, 0
  std::vector<testing::WrittenReport> written;
  test::WaitUntil([&] { return (written = service.Written("digitizer")).size() >= 3; }, 3000);
  ASSERT_EQ(written.size(), 3u);
  const uint8_t buttons[] = {0, 1, 0};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(::testing::Message() << "report " << i);
    const std::vector<uint8_t>& r = written[i].Bytes;
    ASSERT_EQ(r.size(), 65u);
    EXPECT_EQ(r[0], 0x09);
    EXPECT_EQ(r[1], 0x07);
    EXPECT_EQ(r[2], 0x01);
    EXPECT_EQ(r[3], buttons[i]);
    // The middle of the tablet is the middle of the Ink range.
    EXPECT_NEAR(r[4] | (r[5] << 8), 16383, 2);
    EXPECT_NEAR(r[6] | (r[7] << 8), 16383, 2);
  }
  EXPECT_TRUE(service.Quit());
  SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", nullptr);
}

}  // namespace
}  // namespace corv
