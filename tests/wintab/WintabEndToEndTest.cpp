// Pen reports of a scripted tablet played through the whole scripted service
// reach Wintab clients as drawing programs use them: this process's own
// contexts, and client processes that pause, read one packet per proximity
// entry, or outlive a restart of the service. The pen's clicks land where it
// touched.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "service/display/MonitorSource.h"
#include "service/pen/core/PenMapping.h"
#include "shared/core/DrawProtocol.h"
#include "shared/win/WideText.h"
#include "tests/support/ScriptedService.h"
#include "tests/wintab/ClientProcess.h"
#include "tests/xml/TempFolder.h"
#include "wintab/WintabApi.h"
#include "wintab/core/WintabConstants.h"

namespace corv {
namespace {

using corv::testing::ScriptedService;
using corv::testing::ScriptedTablet;
using test::ClientProcess;
using test::NamedEvent;
using test::WaitUntil;
using namespace corv::wintab;

constexpr uint32_t kMaxX = 32767;
constexpr uint32_t kMaxY = 20000;
constexpr uint32_t kMaxPressure = 8191;
// A curve that is not the identity.
constexpr float kCurve[4] = {0.0f, 0.5f, 0.25f, 1.0f};

// A model's settings: the whole tablet on the whole screen, absolute, mouse
// path, the pressure curve's middle point at (0.5, curveMiddleY).
std::string DeviceElement(const std::string& model, const std::string& curveMiddleY, uint32_t maxX, uint32_t maxY) {
  return "<" + model + "><WindowsInk>0</WindowsInk><ScreenId>0</ScreenId>"
         "<TabletMonitorNumber>0</TabletMonitorNumber><WorkOrientation>0</WorkOrientation>"
         "<TabletWorkMode>1</TabletWorkMode><MouseRate>4</MouseRate><AntiAliasing>0</AntiAliasing>"
         "<PenInfo><PressureLeft>0</PressureLeft><PressureMiddleX>0.5</PressureMiddleX><PressureMiddleY>" +
         curveMiddleY + "</PressureMiddleY><PressureRight>1</PressureRight></PenInfo>"
         "<ScreenMap><left>0</left><top>0</top><right>1920</right><bottom>1080</bottom></ScreenMap>"
         "<WorkArea><left>0</left><top>0</top><right>" + std::to_string(maxX) + "</right><bottom>" +
         std::to_string(maxY) + "</bottom></WorkArea></" + model + ">";
}

// The hid2 family's model with the curve above, and the hid3tilt family's.
std::string Config() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>" + DeviceElement("QZ_6A1D_0003", "0.25", kMaxX, kMaxY) +
         DeviceElement("QZ_6A1D_0008", "0.5", 100000, 60000) + "</Config>\n";
}

// The packet this process's contexts ask for.
constexpr uint32_t kPacketData = PK_BUTTONS | PK_X | PK_Y | PK_NORMAL_PRESSURE | PK_ORIENTATION;
struct PenPacket {
  uint32_t Buttons, X, Y, Pressure, Azimuth, Altitude, Twist;
};

// What the service's mapping and curve make of a tablet point, run here over
// the same monitors and settings: the mouse and the Wintab outputs.
struct MappedPoint {
  MouseOutput Mouse;
  WintabPoint Wintab;
};

MappedPoint MappedPen(uint8_t status, uint16_t x, uint16_t y, uint16_t pressure) {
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
  ResolveOutputRects(device, settings, env);
  EXPECT_EQ(MapPenPoint(context, env), MapResult::Mapped);
  ApplyPenPressure(context);
  return MappedPoint{pen.Mouse, pen.Wintab};
}

// The context's output rectangle is the ring's own 50000 x 30000, y from the bottom.
PenPacket ExpectedPacket(uint8_t status, uint16_t x, uint16_t y, uint16_t pressure) {
  const MappedPoint pen = MappedPen(status, x, y, pressure);
  return PenPacket{status & 0x0Fu, pen.Wintab.X, 30000u - pen.Wintab.Y, pen.Wintab.Pressure, 0, 900, 0};
}

// The hid2 family's pen report: id 2, status, x, y, pressure, no tilt.
std::string PenReportHex(uint8_t status, uint16_t x, uint16_t y, uint16_t pressure = 0) {
  char hex[32];
  std::snprintf(hex, sizeof hex, "02%02X%02X%02X%02X%02X%02X%02X00000000", status, x & 0xFF, x >> 8, y & 0xFF,
                y >> 8, pressure & 0xFF, pressure >> 8);
  return hex;
}

int64_t PerformanceCounter() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t.QuadPart;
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
    SetWindowLongPtrW(m_Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~RecordingWindow() { DestroyWindow(m_Window); }
  HWND Handle() const { return m_Window; }
  // Dispatches until a message with these values has arrived; false when none did in ms.
  bool PumpUntil(UINT message, LPARAM lParam, int ms) {
    const ULONGLONG end = GetTickCount64() + ms;
    while (GetTickCount64() < end) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      for (const MSG& m : Messages) {
        if (m.message == message && m.lParam == lParam) return true;
      }
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return false;
  }
  size_t Count(UINT message) const {
    return static_cast<size_t>(std::count_if(Messages.begin(), Messages.end(),
                                             [&](const MSG& m) { return m.message == message; }));
  }
  std::vector<MSG> Messages;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<RecordingWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr && (message == WT_PACKET || message == WT_PROXIMITY || message == WT_CSRCHANGE)) {
      self->Messages.push_back(MSG{window, message, wParam, lParam, 0, {}});
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
  HWND m_Window = nullptr;
};

struct Wintab {
  HMODULE Module = nullptr;
  decltype(&WTInfoA) Info = nullptr;
  decltype(&WTOpenA) Open = nullptr;
  decltype(&WTPacket) Packet = nullptr;
  decltype(&WTPacketsGet) PacketsGet = nullptr;
  decltype(&WTEnable) Enable = nullptr;
  decltype(&WTQueuePacketsEx) QueuePacketsEx = nullptr;
  decltype(&WTClose) Close = nullptr;
  decltype(&WTGetA) GetA = nullptr;
  decltype(&WTSetA) SetA = nullptr;

  bool Load(const std::wstring& path) {
    Module = LoadLibraryW(path.c_str());
    if (Module == nullptr) return false;
    bool all = true;
    auto get = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(reinterpret_cast<void*>(GetProcAddress(Module, name)));
      all = all && fn != nullptr;
    };
    get(Info, "WTInfoA");
    get(Open, "WTOpenA");
    get(Packet, "WTPacket");
    get(PacketsGet, "WTPacketsGet");
    get(Enable, "WTEnable");
    get(QueuePacketsEx, "WTQueuePacketsEx");
    get(Close, "WTClose");
    get(GetA, "WTGetA");
    get(SetA, "WTSetA");
    return all;
  }
};

// One scripted service with an hid2 tablet named "pen" for the whole suite,
// and this process's copy of the library, loaded after the service is up (a
// copy under another name: Wine prefers its own wintab32 for that name).
class WintabEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_AppData = new test::TempFolder();
    SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", s_AppData->Path().c_str());
    CreateDirectoryW(s_AppData->File(L"Ostvale").c_str(), nullptr);
    test::WriteFileBytes(s_AppData->File(L"Ostvale\\config_user.xml"), Config());
    test::PreferOurLibraryInChildren();
    if (!StartService()) return;
    const std::wstring copy = ScriptedService::ProgramFolder() + L"wintab32_end_to_end.dll";
    if (!CopyFileW((ScriptedService::ProgramFolder() + L"Wintab32.dll").c_str(), copy.c_str(), FALSE)) return;
    s_Ready = s_Wintab.Load(copy);
  }
  static void TearDownTestSuite() {
    if (s_Wintab.Module != nullptr) FreeLibrary(s_Wintab.Module);
    if (s_Service) s_Service->Quit();
    s_Service.reset();
    SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", nullptr);
    delete s_AppData;
  }
  // The service traces every report on its standard output; it starts
  // without one, as an installed service runs, so that tracing does not hold
  // back 1000 reports a second.
  static bool StartService(const std::vector<std::string>& arguments = {}) {
    s_Service = std::make_unique<ScriptedService>();
    const HANDLE ownOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
    const bool started = s_Service->Start(arguments);
    SetStdHandle(STD_OUTPUT_HANDLE, ownOutput);
    return started && s_Service->Plug(ScriptedTablet::Family("pen", "hid2"));
  }

  void SetUp() override { ASSERT_TRUE(s_Ready) << "service or library did not start"; }

  HCTX OpenContext(HWND window, uint32_t options = CXO_MESSAGES | CXO_CSRMESSAGES) {
    LOGCONTEXTA context = {};
    EXPECT_EQ(s_Wintab.Info(WTI_DEFSYSCTX, 0, &context), 172u);
    context.lcOptions |= options;
    context.lcPktData = kPacketData;
    context.lcOutOrgX = context.lcOutOrgY = 0;
    context.lcOutExtX = 50000;
    context.lcOutExtY = 30000;
    return s_Wintab.Open(window, &context, TRUE);
  }
  // The serial the service gives its next packet.
  uint32_t WriteSerial(HCTX context) {
    UINT oldest = 0, newest = 0;
    s_Wintab.QueuePacketsEx(context, &oldest, &newest);
    return newest;
  }
  bool Play(const std::string& reports) { return s_Service->Ok("play pen " + reports); }
  bool Play(uint8_t status, uint16_t x, uint16_t y, uint16_t pressure = 0) {
    return Play(PenReportHex(status, x, y, pressure));
  }

  static inline test::TempFolder* s_AppData = nullptr;
  static inline std::unique_ptr<ScriptedService> s_Service;
  static inline Wintab s_Wintab;
  static inline bool s_Ready = false;
  const Wintab& wt = s_Wintab;
};

TEST_F(WintabEndToEnd, ScriptedTabletReportsReachAWintabClient) {
  RecordingWindow window;
  HCTX h = OpenContext(window.Handle());
  ASSERT_NE(h, nullptr);

  struct Report {
    uint8_t Status;
    uint16_t X, Y, Pressure;
  };
  const Report reports[] = {
      {0xA0, 16000, 10000, 0}, {0xA1, 16000, 10000, 4096}, {0xA1, 24000, 5000, 8191}, {0xA0, 24000, 5000, 0},
      {0xC0, 24000, 5000, 0},
  };
  for (const Report& r : reports) ASSERT_TRUE(Play(r.Status, r.X, r.Y, r.Pressure));
  ASSERT_TRUE(window.PumpUntil(WT_PROXIMITY, 0x10000, 5000));

  std::vector<PenPacket> packets;
  int enters = 0;
  int leaves = 0;
  for (const MSG& m : window.Messages) {
    if (m.message == WT_PROXIMITY) (m.lParam == 0x10001 ? enters : leaves) += 1;
    if (m.message == WT_PACKET) {
      PenPacket p = {};
      EXPECT_TRUE(wt.Packet(h, static_cast<UINT>(m.wParam), &p));
      packets.push_back(p);
    }
  }
  EXPECT_EQ(enters, 1);  // the tip lifted in range is no new entry
  EXPECT_EQ(window.Count(WT_CSRCHANGE), 1u);
  EXPECT_EQ(leaves, 1);
  ASSERT_EQ(packets.size(), std::size(reports));
  for (size_t i = 0; i < packets.size(); ++i) {
    const Report& r = reports[i];
    const PenPacket e = ExpectedPacket(r.Status, r.X, r.Y, r.Pressure);
    EXPECT_EQ(packets[i].Buttons, e.Buttons) << i;
    EXPECT_EQ(packets[i].X, e.X) << i;
    EXPECT_EQ(packets[i].Y, e.Y) << i;
    EXPECT_EQ(packets[i].Pressure, e.Pressure) << i;
    // A tablet without tilt: the pen stands upright.
    EXPECT_EQ(packets[i].Azimuth, 0u) << i;
    EXPECT_EQ(packets[i].Altitude, 900u) << i;
  }
  // The curve took effect: half the force does not give half the range.
  EXPECT_NE(packets[1].Pressure, 4096u);
  EXPECT_NE(packets[1].Pressure, 0u);
  EXPECT_EQ(packets[2].Pressure, 8191u);
  EXPECT_TRUE(wt.Close(h));
}

TEST_F(WintabEndToEnd, ADisabledContextGetsNothingUntilEnabledAgain) {
  RecordingWindow enabled, disabled;
  HCTX a = OpenContext(enabled.Handle());
  HCTX b = OpenContext(disabled.Handle());
  ASSERT_TRUE(a != nullptr && b != nullptr);
  ASSERT_TRUE(wt.Enable(b, FALSE));
  const std::string stroke = PenReportHex(0xA0, 9000, 9000) + " " + PenReportHex(0xA1, 9100, 9000, 3000) + " " +
                             PenReportHex(0xA0, 9200, 9000) + " " + PenReportHex(0xC0, 9200, 9000);
  ASSERT_TRUE(Play(stroke));
  // Both contexts' messages of one notification are posted together: once
  // the enabled one has the last, the disabled one has all it would get.
  ASSERT_TRUE(enabled.PumpUntil(WT_PROXIMITY, 0x10000, 5000));
  EXPECT_EQ(enabled.Count(WT_PACKET), 4u);
  EXPECT_TRUE(disabled.Messages.empty());
  PenPacket packets[8] = {};
  EXPECT_EQ(wt.PacketsGet(b, 8, packets), 0);

  const uint32_t next = WriteSerial(a);
  ASSERT_TRUE(wt.Enable(b, TRUE));
  EXPECT_EQ(wt.PacketsGet(b, 8, packets), 0);  // nothing of the disabled time
  ASSERT_TRUE(Play(stroke));
  ASSERT_TRUE(disabled.PumpUntil(WT_PROXIMITY, 0x10000, 5000));
  EXPECT_EQ(disabled.Count(WT_PACKET), 4u);
  EXPECT_EQ(disabled.Count(WT_CSRCHANGE), 1u);
  EXPECT_EQ(disabled.Count(WT_PROXIMITY), 2u);
  ASSERT_EQ(wt.PacketsGet(b, 8, packets), 4);
  EXPECT_EQ(packets[1].Buttons, 1u);
  EXPECT_EQ(WriteSerial(b), next + 4);
  wt.Close(a);
  wt.Close(b);
}

// Drawing programs that take one packet on every proximity entry to learn the
// cursor, and drain the queue on WT_PACKET, see every press and release.
TEST_F(WintabEndToEnd, AProgramThatReadsOnePacketPerEntrySeesEveryStroke) {
  NamedEvent ready(L"CorvE2eReaderReady"), done(L"CorvE2eReaderDone");
  ClientProcess client(L"proximity-reader " + ready.Name + L" " + done.Name);
  ASSERT_EQ(WaitForSingleObject(ready.Handle, 20000), WAIT_OBJECT_0) << client.Wait(0);
  // This process's context paces the strokes: each is played once the
  // previous one has been notified.
  RecordingWindow pace;
  HCTX h = OpenContext(pace.Handle(), CXO_MESSAGES);
  ASSERT_NE(h, nullptr);
  size_t played = 0;
  auto play = [&](const std::string& reports, size_t count) {
    ASSERT_TRUE(Play(reports));
    played += count;
    ASSERT_TRUE(WaitUntil(
        [&] {
          MSG msg;
          while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
          return pace.Count(WT_PACKET) == played;
        },
        5000));
  };
  const uint16_t y = 8000;
  for (int stroke = 0; stroke < 50; ++stroke) {
    const uint16_t x = static_cast<uint16_t>(2000 + stroke * 500);
    if (stroke % 10 == 0) {
      // Into range, hovering a little before the tip goes down.
      play(PenReportHex(0xA0, x, y) + " " + PenReportHex(0xA0, x + 10, y) + " " + PenReportHex(0xA0, x + 20, y), 3);
    }
    play(PenReportHex(0xA1, x + 30, y, 2000) + " " + PenReportHex(0xA1, x + 40, y, 3000) + " " +
             PenReportHex(0xA0, x + 50, y) + " " + PenReportHex(0xA0, x + 60, y),
         4);
    if (stroke % 10 == 9) play(PenReportHex(0xC0, x + 60, y), 1);
  }
  SetEvent(done.Handle);
  ASSERT_EQ(client.Wait(20000), 0);
  EXPECT_EQ(client.Line("STROKES "), "50 50 5");
  wt.Close(h);
}

// A window over the whole screen that records where the left button went
// down and up.
class ClickWindow {
 public:
  ClickWindow() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &ClickWindow::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"CorvWintabClickWindow";
    RegisterClassW(&wc);
    m_Window = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"clicks", WS_POPUP | WS_VISIBLE,
                               GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                               GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN), nullptr,
                               nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(m_Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetForegroundWindow(m_Window);
  }
  ~ClickWindow() { DestroyWindow(m_Window); }
  struct Click {
    UINT Message;
    POINT At;  // screen
  };
  std::vector<Click> Clicks;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<ClickWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr && (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)) {
      POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      ClientToScreen(window, &at);
      self->Clicks.push_back({message, at});
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
  HWND m_Window = nullptr;
};

TEST_F(WintabEndToEnd, ATapWhileThePenMovesClicksWhereItTouched) {
  ClickWindow window;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  // Quick strokes: about 18 pixels between reports, the tap on the fourth.
  const uint16_t y = 12000;
  const uint16_t xs[] = {10000, 10300, 10600, 10900, 11200, 11500};
  ASSERT_TRUE(Play(PenReportHex(0xA0, xs[0], y) + " " + PenReportHex(0xA0, xs[1], y) + " " +
                   PenReportHex(0xA0, xs[2], y) + " " + PenReportHex(0xA1, xs[3], y, 3000) + " " +
                   PenReportHex(0xA1, xs[4], y, 3000) + " " + PenReportHex(0xA0, xs[5], y) + " " +
                   PenReportHex(0xC0, xs[5], y)));
  // Entering range releases the button where the pen is (no press yet):
  // the press and the release after it are the tap.
  auto tap = [&] {
    auto down = std::find_if(window.Clicks.begin(), window.Clicks.end(),
                             [](const ClickWindow::Click& c) { return c.Message == WM_LBUTTONDOWN; });
    auto up = std::find_if(down, window.Clicks.end(),
                           [](const ClickWindow::Click& c) { return c.Message == WM_LBUTTONUP; });
    return std::make_pair(down, up);
  };
  EXPECT_TRUE(WaitUntil(
      [&] {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        return tap().second != window.Clicks.end();
      },
      5000));
  const auto [pressed, released] = tap();
  ASSERT_TRUE(pressed != window.Clicks.end() && released != window.Clicks.end());
  auto pixel = [](uint16_t tabletX, uint16_t tabletY) {
    const MappedPoint pen = MappedPen(0xA1, tabletX, tabletY, 0);
    return POINT{static_cast<LONG>(int64_t{pen.Mouse.X} * GetSystemMetrics(SM_CXSCREEN) / 65536),
                 static_cast<LONG>(int64_t{pen.Mouse.Y} * GetSystemMetrics(SM_CYSCREEN) / 65536)};
  };
  const POINT down = pixel(xs[3], y);
  const POINT up = pixel(xs[5], y);
  EXPECT_NEAR(pressed->At.x, down.x, 1);
  EXPECT_NEAR(pressed->At.y, down.y, 1);
  EXPECT_NEAR(released->At.x, up.x, 1);
  EXPECT_NEAR(released->At.y, up.y, 1);
}

// hid2 report of item i of a long stroke.
std::string StrokeReport(uint32_t i) {
  return PenReportHex(0xA1, static_cast<uint16_t>(2000 + (i * 7) % 28000), static_cast<uint16_t>(4000 + (i * 3) % 12000),
                      static_cast<uint16_t>(500 + (i * 13) % 7000));
}

std::vector<uint32_t> Numbers(const std::string& text) {
  std::istringstream in(text);
  std::vector<uint32_t> numbers;
  for (uint32_t n; in >> n;) numbers.push_back(n);
  return numbers;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Four programs freeze (every thread, the library's reader too) for 100 ms,
// 300 ms, 1 s and 5 s while the pen reports 1000 times a second; a fifth
// keeps up. The pen never waits for the frozen ones, they get their link and
// their newest packets back, and the fifth loses nothing and is not slowed.
TEST_F(WintabEndToEnd, PausedProgramsKeepTheirLinkAndTheOthersLoseNothing) {
  // The pen moves the pointer through the virtual digitizer here: a
  // SendInput per report under Wine and Xvfb costs more than a millisecond.
  ASSERT_TRUE(s_Service->Quit());
  ASSERT_TRUE(StartService({"--digitizer"}));
  const DWORD stalls[] = {100, 300, 1000, 5000, 0};
  constexpr size_t kClients = std::size(stalls);
  NamedEvent start(L"CorvE2eStallStart"), done(L"CorvE2eStallDone");
  std::vector<std::unique_ptr<NamedEvent>> ready;
  std::vector<std::unique_ptr<ClientProcess>> clients;
  for (size_t c = 0; c < kClients; ++c) {
    ready.push_back(std::make_unique<NamedEvent>(L"CorvE2eStallReady" + std::to_wstring(c)));
    clients.push_back(std::make_unique<ClientProcess>(L"follow " + ready[c]->Name + L" " + start.Name + L" " +
                                                      done.Name + L" " + std::to_wstring(stalls[c])));
  }
  for (size_t c = 0; c < kClients; ++c) {
    ASSERT_EQ(WaitForSingleObject(ready[c]->Handle, 20000), WAIT_OBJECT_0) << "client " << c;
  }
  RecordingWindow probe;
  HCTX h = OpenContext(probe.Handle(), 0);
  ASSERT_NE(h, nullptr);

  // 1000 reports a second: every report that is due goes in one request.
  constexpr uint32_t kReports = 7000, kStallAt = 1000;
  const uint32_t base = WriteSerial(h);
  ASSERT_TRUE(Play(0xA0, 2000, 4000));  // serial base
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  const int64_t step = frequency.QuadPart / 1000;
  std::vector<int64_t> sent(kReports, 0);
  const int64_t begin = PerformanceCounter();
  for (uint32_t next = 0; next < kReports;) {
    const int64_t now = PerformanceCounter();
    const uint32_t due = std::min<uint32_t>(kReports, static_cast<uint32_t>((now - begin) / step) + 1);
    if (due <= next) continue;
    std::string reports;
    for (uint32_t i = next; i < due; ++i) reports += (i == next ? "" : " ") + StrokeReport(i);
    ASSERT_TRUE(Play(reports)) << "at report " << next;
    for (uint32_t i = next; i < due; ++i) sent[i] = now;
    if (next < kStallAt && due >= kStallAt) SetEvent(start.Handle);
    next = due;
  }
  // The service works through its queue (on a loaded machine it may not
  // keep up with 1000 a second and drops the oldest reports): wait until
  // it has written the last packet, or writes nothing more.
  auto drained = [&](uint32_t expected) {
    uint32_t written = WriteSerial(h);
    ULONGLONG lastChange = GetTickCount64();
    EXPECT_TRUE(WaitUntil(
        [&] {
          const uint32_t now = WriteSerial(h);
          if (now != written) lastChange = GetTickCount64();
          written = now;
          return now == expected || GetTickCount64() - lastChange > 2000;
        },
        60000));
    return written;
  };
  const bool keptUp = drained(base + kReports + 1) == base + kReports + 1;
  // Every pause has ended (the longest about six seconds after the start):
  // the last reports come after all of them.
  for (size_t c = 0; c < kClients; ++c) {
    if (stalls[c] == 0) continue;
    EXPECT_TRUE(WaitUntil([&] { return !clients[c]->Line("STALL ").empty(); }, 20000)) << "client " << c;
  }
  const uint32_t tailBase = WriteSerial(h);
  std::string tail;
  for (uint32_t i = 0; i < 20; ++i) tail += StrokeReport(i) + " ";
  ASSERT_TRUE(Play(tail + PenReportHex(0xC0, 2000, 4000)));
  const uint32_t newest = drained(tailBase + 21) - 1;
  EXPECT_EQ(newest, tailBase + 20);
  wt.Close(h);
  SetEvent(done.Handle);

  for (size_t c = 0; c < kClients; ++c) {
    SCOPED_TRACE("client pausing " + std::to_string(stalls[c]) + " ms");
    ASSERT_EQ(clients[c]->Wait(30000), 0);
    const std::vector<uint32_t> messages = Numbers(clients[c]->Line("MESSAGES "));
    const std::vector<uint32_t> fetched = Numbers(clients[c]->Line("FETCHED "));  // count first last missing disorder
    ASSERT_EQ(messages.size(), 2u);
    ASSERT_EQ(fetched.size(), 5u);
    EXPECT_EQ(Numbers(clients[c]->Line("NEWEST ")), std::vector<uint32_t>{newest});
    EXPECT_EQ(fetched[2], newest);  // it fetched the newest packet
    EXPECT_EQ(fetched[4], 0u);      // in order, each once
    if (stalls[c] == 0) {
      EXPECT_EQ(fetched[1], base);
      EXPECT_EQ(fetched[3], 0u);  // lost nothing
      // A machine too busy for the service to keep up (it dropped reports)
      // may not run this client either for the seconds its pipe holds: it
      // then skips a notification like a paused one and still loses no packet.
      if (keptUp) EXPECT_EQ(messages[0], newest - base + 1);
      continue;
    }
    const std::vector<uint32_t> stall = Numbers(clients[c]->Line("STALL "));
    ASSERT_EQ(stall.size(), 2u);
    EXPECT_GT(messages[1], 0u) << "no WT_PACKET after the pause; base " << base << ", pause " << stall[0] << " to "
                               << stall[1];
    // The ring holds the last 1000 packets: a shorter pause loses nothing,
    // a longer one only what the ring could not keep.
    const uint32_t duringPause = stall[1] - stall[0];
    const uint32_t beyondRing = duringPause > kPacketRingSize ? duringPause - kPacketRingSize : 0;
    if (duringPause < kPacketRingSize - 100) {
      EXPECT_EQ(fetched[3], 0u) << duringPause << " packets during the pause";
    } else {
      EXPECT_LE(fetched[3], beyondRing + 50) << duringPause << " packets during the pause";
    }
  }

  // Report to WT_PACKET in the fast client, before the pauses and during them.
  std::vector<double> before, during;
  for (const std::string& line : clients[kClients - 1]->Lines()) {
    if (line.rfind("T ", 0) != 0) continue;
    uint32_t serial = 0;
    long long arrived = 0;
    if (std::sscanf(line.c_str(), "T %u %lld", &serial, &arrived) != 2) continue;
    const uint32_t i = serial - base - 1;
    if (i >= kReports) continue;
    const double us = (arrived - sent[i]) * 1e6 / static_cast<double>(frequency.QuadPart);
    if (i >= 100 && i < kStallAt) before.push_back(us);
    if (i >= kStallAt + 100 && i < kStallAt + 5000) during.push_back(us);
  }
  ASSERT_FALSE(before.empty());
  ASSERT_FALSE(during.empty());
  std::printf("report -> WT_PACKET in the client that keeps up: median %.0f us before the pauses, %.0f us during them\n",
              Median(before), Median(during));
  if (keptUp) {
    EXPECT_LE(Median(during), 2 * Median(before));
  } else {
    // Reports waited in the service's queue: the figures measure its backlog.
    std::printf("the service wrote %u of %u packets (it dropped reports it could not keep up with): latency not judged\n",
                tailBase - base, kReports + 1);
  }
}

// The service ends and starts again while a program has the library loaded:
// the program's context gets packets again without reloading.
TEST_F(WintabEndToEnd, TheServiceRestartedUnderALoadedProgram) {
  RecordingWindow window;
  HCTX h = OpenContext(window.Handle());
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(Play(0xA0, 5000, 5000));
  ASSERT_TRUE(WaitUntil(
      [&] {
        window.PumpUntil(WT_PACKET, reinterpret_cast<LPARAM>(h), 10);
        return window.Count(WT_PACKET) == 1;
      },
      5000));
  const uint32_t before = WriteSerial(h);

  TerminateProcess(s_Service->Process(), 1);  // as a crash would end it
  ASSERT_EQ(s_Service->WaitForExit(10000), 1u);
  ASSERT_TRUE(StartService());

  // The library reconnects on its own; reports played before it has are
  // written to the ring but not notified to it.
  window.Messages.clear();
  uint16_t x = 6000;
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (!Play(0xA0, x += 10, 5000)) return false;
        window.PumpUntil(WT_PACKET, reinterpret_cast<LPARAM>(h), 50);
        return window.Count(WT_PACKET) > 0;
      },
      10000))
      << "no WT_PACKET after the restart";
  uint32_t serial = 0;
  for (const MSG& m : window.Messages) {
    if (m.message == WT_PACKET) serial = static_cast<uint32_t>(m.wParam);
  }
  EXPECT_GE(serial, before);  // the serials carry on in the same section
  PenPacket p = {};
  ASSERT_TRUE(wt.Packet(h, serial, &p));
  EXPECT_GE(p.X, ExpectedPacket(0xA0, 6010, 5000, 0).X);
  EXPECT_LE(p.X, ExpectedPacket(0xA0, x, 5000, 0).X);
  EXPECT_TRUE(wt.Close(h));
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + " | ";
  return text;
}

// The hid3tilt family's pen report: id 9, kind 0x41, status, 3-byte x and y,
// pressure, tilt x and y.
std::string TiltReportHex(uint8_t status, uint32_t x, uint32_t y, uint16_t pressure, int8_t tiltX, int8_t tiltY) {
  char hex[40];
  std::snprintf(hex, sizeof hex, "0941%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X00", status, x & 0xFF,
                (x >> 8) & 0xFF, x >> 16, y & 0xFF, (y >> 8) & 0xFF, y >> 16, pressure & 0xFF, pressure >> 8,
                static_cast<uint8_t>(tiltX), static_cast<uint8_t>(tiltY));
  return hex;
}

// A stroke cut short by unplugging the tablet or by quitting the service ends
// in a drawing program as the pen leaving range would end it: a last packet
// with nothing pressed where the pen was, and one proximity leave.
TEST_F(WintabEndToEnd, AStrokeCutShortByUnplugOrQuitEndsInTheProgram) {
  RecordingWindow window;
  HCTX h = OpenContext(window.Handle(), 0);  // reads the write serial, also once the service has gone
  ASSERT_NE(h, nullptr);
  // The suite's tablet out of range: only the cut stroke is left to end.
  const uint32_t start = WriteSerial(h);
  ASSERT_TRUE(Play(0xC0, 5000, 5000));
  ASSERT_TRUE(WaitUntil([&] { return WriteSerial(h) == start + 1; }, 5000));

  for (const bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit" : "unplug");
    const std::wstring cut = quit ? L"Quit" : L"Unplug";
    NamedEvent ready(L"CorvE2eCutReady" + cut), done(L"CorvE2eCutDone" + cut);
    ClientProcess client(L"draw " + ready.Name + L" " + done.Name);
    ASSERT_EQ(WaitForSingleObject(ready.Handle, 20000), WAIT_OBJECT_0) << client.Wait(0);
    const std::string context = client.Line("OPEN ");
    ASSERT_TRUE(s_Service->Plug(ScriptedTablet::Family("tilt", "hid3tilt")));
    const uint32_t first = WriteSerial(h);
    ASSERT_TRUE(s_Service->Ok("play tilt " + TiltReportHex(0xA0, 50000, 30000, 0, 10, -20) + " " +
                              TiltReportHex(0xA1, 50000, 30000, 6000, 10, -20) + " " +
                              TiltReportHex(0xA1, 52000, 31000, 9000, 12, -18)));
    auto packets = [&] {
      std::vector<std::vector<uint32_t>> lines;  // serial ok status cursor buttons x y pressure azimuth altitude
      for (const std::string& line : client.Lines()) {
        if (line.rfind("PKT ", 0) == 0) lines.push_back(Numbers(line.substr(4)));
      }
      return lines;
    };
    ASSERT_TRUE(WaitUntil([&] { return packets().size() == 3; }, 10000)) << Joined(client.Lines());
    ASSERT_EQ(packets()[2][4], 1u);  // the tip is down
    ASSERT_NE(packets()[2][7], 0u);

    ASSERT_TRUE(quit ? s_Service->Quit() : s_Service->Unplug("tilt"));
    const std::string leave = "PROX " + context + " 65536";
    auto count = [&](const std::string& text) {
      const std::vector<std::string> lines = client.Lines();
      return std::count(lines.begin(), lines.end(), text);
    };
    EXPECT_TRUE(WaitUntil([&] { return count(leave) > 0; }, 10000));
    EXPECT_EQ(WriteSerial(h), first + 4);  // one packet more than the stroke's, once
    SetEvent(done.Handle);
    ASSERT_EQ(client.Wait(20000), 0);

    const std::vector<std::vector<uint32_t>> got = packets();
    ASSERT_EQ(got.size(), 4u);
    const std::vector<uint32_t>& last = got[3];
    EXPECT_EQ(last[0], first + 3);
    EXPECT_EQ(last[1], 1u);  // fetched
    EXPECT_EQ(last[4], 0u);  // no buttons
    EXPECT_EQ(last[7], 0u);  // no pressure
    for (size_t field : {5, 6, 8, 9}) EXPECT_EQ(last[field], got[2][field]) << field;  // where the pen was
    EXPECT_EQ(count(leave), 1);
    EXPECT_EQ(count("PROX " + context + " 65537"), 1);
    if (quit) ASSERT_TRUE(StartService());
  }
  wt.Close(h);
}

// Presence checks (load, ask, free at once) against the whole service: each
// free is back at once, no thread stays behind, and a program loading the
// library afterwards gets its context opened and the pen's packets.
TEST_F(WintabEndToEnd, PresenceChecksFreeAtOnceAndALaterLoadDelivers) {
  const NamedEvent ready(L"CorvE2eQuickFreeReady"), done(L"CorvE2eQuickFreeDone");
  ClientProcess client(L"quick-free " + ready.Name + L" " + done.Name);
  ASSERT_TRUE(client.WaitForEvent(ready.Handle, 60000))
      << "exit " << client.Wait(0) << " " << Joined(client.Lines());
  const std::vector<std::string> rounds = client.Lines();
  EXPECT_EQ(test::QuickFreeFault(rounds), "") << Joined(rounds);
  const std::string h = client.Line("OPEN ");
  ASSERT_NE(h, "");
  ASSERT_NE(h, "0");
  ASSERT_TRUE(Play(PenReportHex(0xA0, 9000, 9000) + " " + PenReportHex(0xA1, 9100, 9000, 3000) + " " +
                   PenReportHex(0xC0, 9100, 9000)));
  const std::string leave = "PROX " + h + " 65536";
  EXPECT_TRUE(WaitUntil(
      [&] {
        const std::vector<std::string> now = client.Lines();
        return !now.empty() && now.back() == leave;
      },
      10000))
      << Joined(client.Lines());
  SetEvent(done.Handle);
  ASSERT_EQ(client.Wait(20000), 0);
  std::vector<std::string> delivered;
  for (const std::string& line : client.Lines()) {
    if (line.rfind("PKT ", 0) == 0) {
      const std::vector<uint32_t> fields = Numbers(line.substr(4));
      ASSERT_GE(fields.size(), 2u) << line;
      EXPECT_EQ(fields[1], 1u) << "not fetched: " << line;
      delivered.push_back("PKT");
    } else if (line.rfind("CTXOPEN ", 0) == 0 || line.rfind("PROX ", 0) == 0) {
      delivered.push_back(line);
    }
  }
  const std::vector<std::string> expected = {"CTXOPEN " + h, "PROX " + h + " 65537", "PKT", "PKT", "PKT", leave};
  EXPECT_EQ(delivered, expected);
}

// A program sizes its packet buffer by the layout it opened its context
// with. Another program's WTSetA that would change that layout is refused, so
// the owner's next get stays inside its buffer; the owner itself may change
// its layout, and gets packets of the new size.
TEST_F(WintabEndToEnd, OnlyTheProgramThatOpenedAContextChangesItsPacketLayout) {
  const NamedEvent ready(L"CorvE2eLayoutReady"), played(L"CorvE2eLayoutPlayed"), changed(L"CorvE2eLayoutChanged"),
      playedAgain(L"CorvE2eLayoutPlayedAgain");
  ClientProcess client(L"small-packets " + ready.Name + L" " + played.Name + L" " + changed.Name + L" " +
                       playedAgain.Name);
  ASSERT_TRUE(client.WaitForEvent(ready.Handle, 20000))
      << "exit " << client.Wait(0) << " " << Joined(client.Lines());
  const HCTX theirs = reinterpret_cast<HCTX>(static_cast<intptr_t>(std::stoi(client.Line("OPEN "))));
  ASSERT_NE(theirs, nullptr);

  LOGCONTEXTA record = {};
  ASSERT_TRUE(wt.GetA(theirs, &record));
  ASSERT_EQ(record.lcPktData, static_cast<uint32_t>(PK_X));
  LOGCONTEXTA relative = record;
  relative.lcPktMode = PK_X;
  EXPECT_FALSE(wt.SetA(theirs, &relative));
  LOGCONTEXTA everything = record;  // 19 units a packet
  everything.lcPktData = 0x3FFF;
  EXPECT_FALSE(wt.SetA(theirs, &everything));
  LOGCONTEXTA stored = {};
  ASSERT_TRUE(wt.GetA(theirs, &stored));
  EXPECT_EQ(stored.lcPktData, static_cast<uint32_t>(PK_X));
  EXPECT_EQ(stored.lcPktMode, 0u);

  RecordingWindow window;
  HCTX mine = OpenContext(window.Handle(), 0);
  ASSERT_NE(mine, nullptr);
  auto playEight = [&](uint16_t firstX, uint16_t y) {
    const uint32_t first = WriteSerial(mine);
    std::string reports;
    for (uint16_t i = 0; i < 8; ++i) reports += PenReportHex(0xA0, firstX + 1000 * i, y) + " ";
    ASSERT_TRUE(Play(reports));
    ASSERT_TRUE(WaitUntil([&] { return WriteSerial(mine) == first + 8; }, 5000));
  };
  auto expected = [&](uint16_t firstX, uint16_t y, bool withY) {
    std::string values = "8 GUARD 0 VALUES";
    for (uint16_t i = 0; i < 8; ++i) {
      const PenPacket p = ExpectedPacket(0xA0, firstX + 1000 * i, y, 0);
      values += " " + std::to_string(p.X) + (withY ? " " + std::to_string(p.Y) : "");
    }
    return values;
  };
  playEight(1000, 5000);
  SetEvent(played.Handle);
  ASSERT_TRUE(client.WaitForEvent(changed.Handle, 20000))
      << "exit " << client.Wait(0) << " " << Joined(client.Lines());
  EXPECT_EQ(client.Line("GOT "), expected(1000, 5000, false)) << "the owner's buffer of 8 units";
  EXPECT_EQ(client.Line("SET "), "1 1") << "the owner changing its own layout";

  playEight(2000, 9000);
  SetEvent(playedAgain.Handle);
  ASSERT_EQ(client.Wait(20000), 0) << Joined(client.Lines());
  std::vector<std::string> gets;
  for (const std::string& line : client.Lines()) {
    if (line.rfind("GOT ", 0) == 0) gets.push_back(line.substr(4));
  }
  ASSERT_EQ(gets.size(), 2u) << Joined(client.Lines());
  EXPECT_EQ(gets[1], expected(2000, 9000, true)) << "the owner's buffer of 16 units";
  ASSERT_TRUE(Play(0xC0, 9000, 9000));
  EXPECT_TRUE(wt.Close(mine));
}

// The serials of the packets a draw client fetched, each checked as fetched.
std::vector<uint32_t> FetchedSerials(const ClientProcess& client) {
  std::vector<uint32_t> serials;
  for (const std::string& line : client.Lines()) {
    if (line.rfind("PKT ", 0) != 0) continue;
    const std::vector<uint32_t> fields = Numbers(line.substr(4));
    EXPECT_TRUE(fields.size() >= 2 && fields[1] == 1u) << "not fetched: " << line;
    if (!fields.empty()) serials.push_back(fields[0]);
  }
  return serials;
}

// More programs than the service has client slots load the library only to
// see whether a tablet is there and end, or free it and live on, while the
// pen lies idle (so no notification is written that could fail): a drawing
// program loading after them still connects and gets the pen's packets, and
// one that stayed loaded all along gets every packet too.
TEST_F(WintabEndToEnd, ProgramsThatCheckedAndEndedLeaveRoomWhileThePenIsIdle) {
  const NamedEvent stayReady(L"CorvE2eIdleStayReady"), stayDone(L"CorvE2eIdleStayDone");
  ClientProcess stay(L"stay-drawing " + stayReady.Name + L" " + stayDone.Name);
  ASSERT_TRUE(stay.WaitForEvent(stayReady.Handle, 30000))
      << "exit " << stay.Wait(0) << " " << Joined(stay.Lines());

  // No report is played from here until the late program has loaded.
  constexpr int kPrograms = 36, kAtOnce = 6;
  const NamedEvent hold(L"CorvE2eIdleHold");
  std::vector<std::unique_ptr<ClientProcess>> living;  // freed the library, still running
  for (int batch = 0; batch < kPrograms / kAtOnce; ++batch) {
    std::vector<std::unique_ptr<ClientProcess>> programs;
    for (int i = 0; i < kAtOnce; ++i) {
      // One in six frees the library and lives on without it.
      programs.push_back(std::make_unique<ClientProcess>(i == 0 ? L"presence-check " + hold.Name : L"presence-check"));
    }
    for (int i = 0; i < kAtOnce; ++i) {
      ClientProcess& program = *programs[i];
      const int n = batch * kAtOnce + i + 1;
      if (i == 0) {
        ASSERT_TRUE(WaitUntil([&] { return program.HasLine("FREED") || program.Wait(0) != -1; }, 60000));
        ASSERT_TRUE(program.HasLine("FREED")) << "program " << n << ": exit " << program.Wait(0) << " "
                                               << Joined(program.Lines());
        living.push_back(std::move(programs[i]));
      } else {
        ASSERT_EQ(program.Wait(60000), 0) << "program " << n << ": " << Joined(program.Lines());
      }
      EXPECT_NE(program.Line("INFO "), "0") << "program " << n;
    }
  }

  const NamedEvent lateReady(L"CorvE2eIdleLateReady"), lateDone(L"CorvE2eIdleLateDone");
  ClientProcess late(L"draw " + lateReady.Name + L" " + lateDone.Name);
  ASSERT_TRUE(late.WaitForEvent(lateReady.Handle, 60000))
      << "the late program did not load: exit " << late.Wait(0) << " " << Joined(late.Lines());
  const std::string lateContext = late.Line("OPEN ");
  const std::string stayContext = stay.Line("OPEN ");
  ASSERT_NE(lateContext, "0");

  ASSERT_TRUE(Play(PenReportHex(0xA0, 7000, 7000) + " " + PenReportHex(0xA1, 7100, 7000, 2500) + " " +
                   PenReportHex(0xA1, 7200, 7000, 2600) + " " + PenReportHex(0xC0, 7200, 7000)));
  for (const auto& [client, context] : {std::make_pair(&stay, stayContext), std::make_pair(&late, lateContext)}) {
    EXPECT_TRUE(WaitUntil([&] { return client->HasLine("PROX " + context + " 65536"); }, 10000))
        << Joined(client->Lines());
  }
  SetEvent(hold.Handle);
  SetEvent(stayDone.Handle);
  SetEvent(lateDone.Handle);
  ASSERT_EQ(stay.Wait(20000), 0);
  ASSERT_EQ(late.Wait(20000), 0);
  for (const auto& program : living) EXPECT_EQ(program->Wait(20000), 0);

  const std::vector<uint32_t> stayed = FetchedSerials(stay);
  ASSERT_EQ(stayed.size(), 4u) << Joined(stay.Lines());
  for (size_t i = 1; i < stayed.size(); ++i) EXPECT_EQ(stayed[i], stayed[0] + i);
  EXPECT_EQ(FetchedSerials(late), stayed) << Joined(late.Lines());
  EXPECT_TRUE(late.HasLine("PROX " + lateContext + " 65537")) << Joined(late.Lines());
}

// Corvenna.exe itself (no tablet here, so it never writes a packet), with
// its settings in a folder of the test's own.
class WintabWithTheService : public ::testing::Test {
 protected:
  void SetUp() override {
    SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", m_AppData.Path().c_str());
    test::PreferOurLibraryInChildren();
    std::wstring command = L"\"" + ScriptedService::ProgramFolder() + L"Corvenna.exe\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &m_Service));
    CloseHandle(m_Service.hThread);
    const auto pipe = reinterpret_cast<const wchar_t*>(kDrawingPipeName);
    EXPECT_TRUE(WaitUntil(
        [&] { return WaitNamedPipeW(pipe, 50) || WaitForSingleObject(m_Service.hProcess, 0) == WAIT_OBJECT_0; }, 15000));
    ASSERT_EQ(WaitForSingleObject(m_Service.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "Corvenna.exe ended";
  }

  void TearDown() override {
    if (m_Service.hProcess != nullptr) {
      TerminateProcess(m_Service.hProcess, 0);
      WaitForSingleObject(m_Service.hProcess, 10000);
      CloseHandle(m_Service.hProcess);
    }
    SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", nullptr);
  }

 private:
  test::TempFolder m_AppData;
  PROCESS_INFORMATION m_Service = {};
};

// The same presence checks against the service itself: each free is back at
// once, nothing stays behind, and a later load gets its context opened.
TEST_F(WintabWithTheService, PresenceChecksFreeAtOnceAndALaterLoadOpensItsContext) {
  const NamedEvent ready(L"CorvServiceQuickFreeReady"), done(L"CorvServiceQuickFreeDone");
  ClientProcess client(L"quick-free " + ready.Name + L" " + done.Name);
  EXPECT_TRUE(client.WaitForEvent(ready.Handle, 60000))
      << "exit " << client.Wait(0) << " " << Joined(client.Lines());
  EXPECT_EQ(test::QuickFreeFault(client.Lines()), "") << Joined(client.Lines());
  const std::string h = client.Line("OPEN ");
  EXPECT_NE(h, "");
  EXPECT_NE(h, "0");
  EXPECT_TRUE(WaitUntil([&] { return client.HasLine("CTXOPEN " + h); }, 10000)) << Joined(client.Lines());
  SetEvent(done.Handle);
  EXPECT_EQ(client.Wait(20000), 0);
}

// Without a tablet the service never writes, so no failed write can tell it
// that a client has gone: more programs than it has client slots load the
// library, ask whether a tablet is there and end, and a drawing program
// loading after them still gets in and opens its context.
TEST_F(WintabWithTheService, ProgramsThatCheckedAndEndedLeaveRoomForALaterOne) {
  constexpr int kPrograms = 36, kAtOnce = 6;
  for (int batch = 0; batch < kPrograms / kAtOnce; ++batch) {
    std::vector<std::unique_ptr<ClientProcess>> programs;
    for (int i = 0; i < kAtOnce; ++i) programs.push_back(std::make_unique<ClientProcess>(L"presence-check"));
    for (int i = 0; i < kAtOnce; ++i) {
      ASSERT_EQ(programs[i]->Wait(60000), 0) << "program " << batch * kAtOnce + i + 1 << ": "
                                             << Joined(programs[i]->Lines());
    }
  }
  const NamedEvent ready(L"CorvServiceLateReady"), done(L"CorvServiceLateDone");
  ClientProcess late(L"draw " + ready.Name + L" " + done.Name);
  ASSERT_TRUE(late.WaitForEvent(ready.Handle, 60000))
      << "the late program did not load: exit " << late.Wait(0) << " " << Joined(late.Lines());
  EXPECT_NE(late.Line("OPEN "), "0");
  SetEvent(done.Handle);
  EXPECT_EQ(late.Wait(20000), 0) << Joined(late.Lines());
}

}  // namespace
}  // namespace corv
