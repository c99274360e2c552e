// The Wintab link under Wine with real sections, pipes, mutexes and posted
// messages: the service's writer runs in this process; Wintab32.dll is loaded
// here and into client processes that behave like drawing programs.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "service/wintablink/DrawingProtocol.h"
#include "shared/win/WideText.h"
#include "tests/wintab/ClientProcess.h"
#include "wintab/WintabApi.h"
#include "wintab/core/WintabConstants.h"

namespace corv {
namespace {

using namespace corv::wintab;
using test::ClientProcess;
using test::NamedEvent;
using test::PreferOurLibraryInChildren;
using test::WaitUntil;

std::wstring BinFolder() { return ProgramFolder() + L"\\"; }

struct Exports {
  HMODULE Module = nullptr;
#define CORV_EXPORT(name) decltype(&::name) name = nullptr;
  CORV_EXPORT(WTInfoA)
  CORV_EXPORT(WTInfoW)
  CORV_EXPORT(WTOpenA)
  CORV_EXPORT(WTOpenW)
  CORV_EXPORT(WTClose)
  CORV_EXPORT(WTPacketsGet)
  CORV_EXPORT(WTPacketsPeek)
  CORV_EXPORT(WTPacket)
  CORV_EXPORT(WTEnable)
  CORV_EXPORT(WTOverlap)
  CORV_EXPORT(WTGetA)
  CORV_EXPORT(WTSetA)
  CORV_EXPORT(WTGetW)
  CORV_EXPORT(WTSetW)
  CORV_EXPORT(WTConfig)
  CORV_EXPORT(WTDataGet)
  CORV_EXPORT(WTQueuePacketsEx)
  CORV_EXPORT(WTQueueSizeGet)
  CORV_EXPORT(WTMgrOpen)
  CORV_EXPORT(WTMgrClose)
#undef CORV_EXPORT
};

// The writer starts before the library loads: loading connects to its pipe.
struct Link {
  CDrawingProtocol Writer;
  Exports Wintab;
  bool Ready = false;

  Link() {
    if (!Writer.CreateDrawProtocolMap() || !Writer.Start()) return;
    // The writer's thread creates the pipe once it has started, and a thread
    // starts only while nobody holds the loader lock: the library's load
    // below holds it while it waits for the pipe.
    const ULONGLONG until = GetTickCount64() + 20000;
    while (!WaitNamedPipeW(Wide(kDrawingPipeName), 50)) {
      if (GetTickCount64() > until) return;
      Sleep(10);
    }
    // Wine prefers its own wintab32 for that module name unless told otherwise
    // at process start; a copy under another name is always ours.
    const std::wstring copy = BinFolder() + L"wintab32_in_test.dll";
    if (!CopyFileW((BinFolder() + L"Wintab32.dll").c_str(), copy.c_str(), FALSE)) return;
    Wintab.Module = LoadLibraryW(copy.c_str());
    if (Wintab.Module == nullptr) return;
    bool all = true;
    auto get = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(
          reinterpret_cast<void*>(GetProcAddress(Wintab.Module, name)));
      all = all && fn != nullptr;
    };
    get(Wintab.WTInfoA, "WTInfoA");
    get(Wintab.WTInfoW, "WTInfoW");
    get(Wintab.WTOpenA, "WTOpenA");
    get(Wintab.WTOpenW, "WTOpenW");
    get(Wintab.WTClose, "WTClose");
    get(Wintab.WTPacketsGet, "WTPacketsGet");
    get(Wintab.WTPacketsPeek, "WTPacketsPeek");
    get(Wintab.WTPacket, "WTPacket");
    get(Wintab.WTEnable, "WTEnable");
    get(Wintab.WTOverlap, "WTOverlap");
    get(Wintab.WTGetA, "WTGetA");
    get(Wintab.WTSetA, "WTSetA");
    get(Wintab.WTGetW, "WTGetW");
    get(Wintab.WTSetW, "WTSetW");
    get(Wintab.WTConfig, "WTConfig");
    get(Wintab.WTDataGet, "WTDataGet");
    get(Wintab.WTQueuePacketsEx, "WTQueuePacketsEx");
    get(Wintab.WTQueueSizeGet, "WTQueueSizeGet");
    get(Wintab.WTMgrOpen, "WTMgrOpen");
    get(Wintab.WTMgrClose, "WTMgrClose");
    Ready = all;
  }
};

Link& TheLink() {
  static Link* link = new Link();  // lives until the process ends, like the service's
  return *link;
}

struct Posted {
  UINT Message;
  WPARAM WParam;
  LPARAM LParam;
};

// A message-only window that records the Wintab messages it gets.
class RecordingWindow {
 public:
  RecordingWindow() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &RecordingWindow::WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"CorvRecordingWindow";
    RegisterClassW(&wc);
    m_Window = CreateWindowW(L"CorvRecordingWindow", L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(m_Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~RecordingWindow() { DestroyWindow(m_Window); }
  HWND Handle() const { return m_Window; }

  // Dispatches what arrives for ms milliseconds (or until count messages are recorded).
  const std::vector<Posted>& Pump(int ms, size_t count = SIZE_MAX) {
    const ULONGLONG end = GetTickCount64() + ms;
    while (GetTickCount64() < end && Messages.size() < count) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      if (Messages.size() >= count) break;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return Messages;
  }
  std::vector<Posted> Messages;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<RecordingWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr && message >= WT_DEFBASE && message <= WT_DEFBASE + 15) {
      self->Messages.push_back({message, wParam, lParam});
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
  HWND m_Window = nullptr;
};

LOGCONTEXTA DrawingContext(const Exports& wt, uint32_t options = CXO_MESSAGES | CXO_CSRMESSAGES) {
  LOGCONTEXTA c = {};
  wt.WTInfoA(WTI_DEFSYSCTX, 0, &c);
  c.lcOptions |= options;
  c.lcPktData = PK_BUTTONS | PK_X | PK_Y | PK_NORMAL_PRESSURE;
  c.lcPktMode = 0;
  c.lcOutOrgX = c.lcOutOrgY = 0;
  c.lcOutExtX = 50000;
  c.lcOutExtY = 30000;
  return c;
}

struct FourUnits {
  uint32_t Buttons, X, Y, Pressure;
};

class WintabLinkTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(link.Ready) << "writer or library did not start"; }
  uint32_t WriteSerial() { return LoadWriteSerial(*link.Writer.View()); }
  void Play(uint8_t status, uint16_t x, uint16_t y, uint16_t pressure, int32_t tx = 0, int32_t ty = 0,
            uint64_t tablet = 1) {
    link.Writer.WritePacket(tablet, WintabPacketInput{status, x, y, pressure, tx, ty});
  }
  uint32_t OpenContexts() {
    uint32_t count = 0;
    wt.WTInfoA(WTI_STATUS, 1, &count);
    return count;
  }

  Link& link = TheLink();
  const Exports& wt = link.Wintab;
};

TEST_F(WintabLinkTest, SectionHeaderAndInformation) {
  const DrawProtocolMap& map = *link.Writer.View();
  EXPECT_EQ(map.ExtentX, 50000u);
  EXPECT_EQ(map.ExtentY, 30000u);
  EXPECT_EQ(map.PressureMax, 8191u);
  EXPECT_EQ(map.StatusMasks[0], 0x20);
  EXPECT_EQ(wt.WTInfoA(0, 0, nullptr), 2000u);
  wchar_t name[32] = {};
  EXPECT_EQ(wt.WTInfoW(WTI_DEVICES, 1, name), 22u);
  EXPECT_STREQ(name, L"Pen Tablet");
  LOGCONTEXTA sys = {};
  ASSERT_EQ(wt.WTInfoA(WTI_DEFSYSCTX, 0, &sys), 172u);
  EXPECT_EQ(sys.lcOutExtX, GetSystemMetrics(SM_CXVIRTUALSCREEN));
  EXPECT_EQ(sys.lcOutExtY, GetSystemMetrics(SM_CYVIRTUALSCREEN));
  EXPECT_EQ(sys.lcInExtX, 50000);
}

TEST_F(WintabLinkTest, RecreatingTheSectionKeepsContextsAndSerials) {
  RecordingWindow window;
  LOGCONTEXTA c = DrawingContext(wt);
  HCTX h = wt.WTOpenA(window.Handle(), &c, TRUE);
  ASSERT_NE(h, nullptr);
  Play(0xA0, 1, 1, 0);
  const uint32_t serial = WriteSerial();
  link.Writer.View()->ExtentX = 1;
  {
    CDrawingProtocol second;  // a service started again while clients keep the section
    ASSERT_TRUE(second.CreateDrawProtocolMap());
    EXPECT_EQ(LoadWriteSerial(*second.View()), serial);
    EXPECT_EQ(second.View()->ExtentX, 50000u);
    EXPECT_EQ(second.View()->ContextOpen[reinterpret_cast<intptr_t>(h)], 1);
  }
  EXPECT_TRUE(wt.WTClose(h));
}

TEST_F(WintabLinkTest, ContextLifecycleMessages) {
  RecordingWindow window;
  LOGCONTEXTA c = DrawingContext(wt);
  HCTX h = wt.WTOpenA(window.Handle(), &c, TRUE);
  ASSERT_NE(h, nullptr);
  const WPARAM hv = reinterpret_cast<WPARAM>(h);
  LOGCONTEXTA got = {};
  EXPECT_TRUE(wt.WTGetA(h, &got));
  EXPECT_EQ(got.lcStatus, CXS_ONTOP);
  EXPECT_EQ(got.lcPktData, c.lcPktData);
  LOGCONTEXTW wide = {};
  EXPECT_TRUE(wt.WTGetW(h, &wide));
  EXPECT_EQ(wide.lcPktData, 0u);  // opened with the 8-bit form
  got.lcStatus = 0x99;
  EXPECT_TRUE(wt.WTSetA(h, &got));
  EXPECT_TRUE(wt.WTOverlap(h, FALSE));
  EXPECT_TRUE(wt.WTConfig(h, window.Handle()));
  EXPECT_TRUE(wt.WTClose(h));
  EXPECT_FALSE(wt.WTGetA(h, &got));
  EXPECT_FALSE(wt.WTClose(h));
  const std::vector<Posted>& m = window.Pump(500, 5);
  ASSERT_EQ(m.size(), 5u);
  const Posted expected[] = {{WT_CTXOPEN, hv, CXS_ONTOP},
                             {WT_CTXOVERLAP, hv, CXS_ONTOP},
                             {WT_CTXUPDATE, hv, 0},
                             {WT_CTXOVERLAP, hv, CXS_OBSCURED},
                             {WT_CTXCLOSE, hv, 0}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(m[i].Message, expected[i].Message) << i;
    EXPECT_EQ(m[i].WParam, expected[i].WParam) << i;
    EXPECT_EQ(m[i].LParam, expected[i].LParam) << i;
  }
}

TEST_F(WintabLinkTest, InvalidHandlesAndManagerStubs) {
  FourUnits p[4];
  LOGCONTEXTA c = {};
  for (intptr_t value : {0, 30, -1, 1000}) {
    HCTX h = reinterpret_cast<HCTX>(value);
    EXPECT_FALSE(wt.WTClose(h));
    EXPECT_EQ(wt.WTPacketsGet(h, 4, p), 0);
    EXPECT_FALSE(wt.WTPacket(h, 0, p));
    EXPECT_FALSE(wt.WTEnable(h, TRUE));
    EXPECT_FALSE(wt.WTGetA(h, &c));
    EXPECT_EQ(wt.WTQueueSizeGet(h), 0);
  }
  EXPECT_EQ(wt.WTMgrOpen(nullptr, 0), nullptr);
  EXPECT_TRUE(wt.WTMgrClose(nullptr));
}

TEST_F(WintabLinkTest, TwentyNineContextsSystemWide) {
  RecordingWindow window;
  LOGCONTEXTA c = DrawingContext(wt, 0);
  const uint32_t before = OpenContexts();
  std::vector<HCTX> opened;
  for (int i = 0; i < 40; ++i) {
    HCTX h = wt.WTOpenA(window.Handle(), &c, TRUE);
    if (h == nullptr) break;
    opened.push_back(h);
  }
  EXPECT_EQ(opened.size() + before, 29u);
  EXPECT_EQ(OpenContexts(), 29u);
  for (HCTX h : opened) EXPECT_TRUE(wt.WTClose(h));
  EXPECT_EQ(OpenContexts(), before);
}

TEST_F(WintabLinkTest, PacketMessagesAndQueue) {
  RecordingWindow window;
  LOGCONTEXTA c = DrawingContext(wt);
  HCTX h = wt.WTOpenA(window.Handle(), &c, TRUE);
  ASSERT_NE(h, nullptr);
  LOGCONTEXTA quiet = DrawingContext(wt, CXO_CSRMESSAGES);  // no packet messages
  RecordingWindow quietWindow;
  HCTX q = wt.WTOpenA(quietWindow.Handle(), &quiet, TRUE);
  ASSERT_NE(q, nullptr);
  window.Pump(100);
  window.Messages.clear();
  quietWindow.Pump(100);
  quietWindow.Messages.clear();

  const uint32_t s = WriteSerial();
  const uint64_t tablet = 2;
  Play(0xC0, 100, 100, 0, 0, 0, tablet);                // out of range
  Play(0xA0, 25000, 15000, 0, 0, 0, tablet);            // enters range
  Play(0xA1, 25000, 15000, 4096, 30, 0, tablet);        // tip down
  Play(0xA1, 26000, 14000, 8191, 0, 0, tablet);
  Play(0xA0, 26000, 14000, 0, 0, 0, tablet);  // tip up in range: an ordinary packet
  Play(0xC1, 26000, 14000, 0, 0, 0, tablet);  // leaves range with a button held

  const std::vector<Posted>& m = window.Pump(2000, 10);
  const WPARAM hv = reinterpret_cast<WPARAM>(h);
  const Posted expected[] = {
      {WT_PACKET, s, (LPARAM)hv},         {WT_PROXIMITY, hv, 0x10000},
      {WT_CSRCHANGE, s + 1, (LPARAM)hv},  {WT_PROXIMITY, hv, 0x10001},  {WT_PACKET, s + 1, (LPARAM)hv},
      {WT_PACKET, s + 2, (LPARAM)hv},     {WT_PACKET, s + 3, (LPARAM)hv},
      {WT_PACKET, s + 4, (LPARAM)hv},
      {WT_PACKET, s + 5, (LPARAM)hv},     {WT_PROXIMITY, hv, 0x10000},
  };
  ASSERT_EQ(m.size(), std::size(expected));
  for (size_t i = 0; i < m.size(); ++i) {
    EXPECT_EQ(m[i].Message, expected[i].Message) << i;
    EXPECT_EQ(m[i].WParam, expected[i].WParam) << i;
    EXPECT_EQ(m[i].LParam, expected[i].LParam) << i;
  }
  const std::vector<Posted>& qm = quietWindow.Pump(300);
  for (const Posted& p : qm) EXPECT_NE(p.Message, WT_PACKET);
  EXPECT_EQ(qm.size(), 4u);  // two leaves, one entry with its cursor change

  // The packet of a message's serial, then the rest of the queue after it.
  FourUnits p = {};
  ASSERT_TRUE(wt.WTPacket(h, s + 2, &p));
  EXPECT_EQ(p.Buttons, 1u);
  EXPECT_EQ(p.X, 25000u);
  EXPECT_EQ(p.Y, 15000u);
  EXPECT_EQ(p.Pressure, 4096u);
  EXPECT_FALSE(wt.WTPacket(h, s + 2, &p));
  FourUnits rest[8] = {};
  EXPECT_EQ(wt.WTPacketsPeek(h, 8, rest), 3);
  ASSERT_EQ(wt.WTPacketsGet(h, 8, rest), 3);
  EXPECT_EQ(rest[0].X, 26000u);
  EXPECT_EQ(rest[0].Y, 16000u);
  EXPECT_EQ(rest[0].Pressure, 8191u);
  EXPECT_EQ(rest[2].Buttons, 1u);
  EXPECT_EQ(wt.WTPacketsGet(h, 8, rest), 0);

  UINT oldest = 0;
  UINT newest = 0;
  EXPECT_TRUE(wt.WTQueuePacketsEx(h, &oldest, &newest));
  EXPECT_EQ(oldest, s + 1);  // the entry into range
  EXPECT_EQ(newest, s + 6);

  // Enabling empties the queue of the other context.
  EXPECT_EQ(wt.WTPacketsPeek(q, 8, rest), 6);
  EXPECT_TRUE(wt.WTEnable(q, TRUE));
  EXPECT_EQ(wt.WTPacketsGet(q, 8, rest), 0);
  int copied = -1;
  Play(0xA0, 1, 1, 0);
  Play(0xA0, 2, 2, 0);
  EXPECT_EQ(wt.WTDataGet(q, s + 6, s + 7, 1, rest, &copied), 2);
  EXPECT_EQ(copied, 1);
  EXPECT_TRUE(wt.WTClose(h));
  EXPECT_TRUE(wt.WTClose(q));
}

// One tablet plugged out and in twenty times (a new tablet handle each time,
// each leaving range as it goes) while another one draws: the drawing pen
// gets no proximity entry or cursor change mid-stroke.
TEST_F(WintabLinkTest, TabletsComingAndGoingNeverReenterADrawingPen) {
  RecordingWindow window;
  LOGCONTEXTA c = DrawingContext(wt);
  HCTX h = wt.WTOpenA(window.Handle(), &c, TRUE);
  ASSERT_NE(h, nullptr);
  const uint64_t drawing = 50;
  std::set<WPARAM> entries;  // serials of the packets that bring a pen into range
  entries.insert(WriteSerial());
  Play(0xA0, 1000, 1000, 0, 0, 0, drawing);
  Play(0xA1, 1000, 1000, 500, 0, 0, drawing);
  for (uint64_t plug = 0; plug < 20; ++plug) {
    const uint64_t replugged = 100 + plug;
    entries.insert(WriteSerial());
    Play(0xA0, 20000, 9000, 0, 0, 0, replugged);
    Play(0xC0, 20000, 9000, 0, 0, 0, replugged);
    link.Writer.ForgetTablet(replugged);
    Play(0xA1, static_cast<uint16_t>(1001 + plug), 1000, 500, 0, 0, drawing);
  }
  const uint32_t last = WriteSerial();
  Play(0xC0, 1020, 1000, 0, 0, 0, drawing);
  // The reader posts in serial order: once the last packet is here, all is.
  ASSERT_TRUE(WaitUntil(
      [&] {
        window.Pump(10);
        for (const Posted& m : window.Messages) {
          if (m.Message == WT_PACKET && m.WParam == last) return true;
        }
        return false;
      },
      5000));
  std::set<WPARAM> cursorChanges;
  size_t enters = 0;
  for (const Posted& m : window.Messages) {
    if (m.Message == WT_CSRCHANGE) cursorChanges.insert(m.WParam);
    if (m.Message == WT_PROXIMITY && m.LParam == 0x10001) ++enters;
  }
  EXPECT_EQ(cursorChanges, entries);
  EXPECT_EQ(enters, entries.size());
  EXPECT_TRUE(wt.WTClose(h));
}

TEST_F(WintabLinkTest, OnlyTheFirstTenContextsOfAProcessGetMessages) {
  std::vector<std::unique_ptr<RecordingWindow>> windows;
  std::vector<HCTX> handles;
  for (int i = 0; i < 11; ++i) {
    windows.push_back(std::make_unique<RecordingWindow>());
    LOGCONTEXTA c = DrawingContext(wt);
    handles.push_back(wt.WTOpenA(windows.back()->Handle(), &c, TRUE));
    ASSERT_NE(handles.back(), nullptr);
  }
  Play(0xA3, 5, 5, 5);
  for (int i = 0; i < 11; ++i) {
    windows[i]->Pump(i == 0 ? 1000 : 50, 3);
    size_t packets = 0;
    for (const Posted& p : windows[i]->Messages) packets += p.Message == WT_PACKET ? 1 : 0;
    EXPECT_EQ(packets, i < 10 ? 1u : 0u) << "context " << i;
  }
  for (HCTX h : handles) wt.WTClose(h);
}

// Connects a bare pipe client that never reads, as a hung process would.
HANDLE ConnectSilentClient(DWORD waitMs = 1000) {
  const wchar_t* name = Wide(kDrawingPipeName);
  if (!WaitNamedPipeW(name, waitMs)) return INVALID_HANDLE_VALUE;
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

TEST_F(WintabLinkTest, AClientThatStopsReadingNeverStallsTheWriter) {
  RecordingWindow window;
  LOGCONTEXTA c = DrawingContext(wt);
  HCTX h = wt.WTOpenA(window.Handle(), &c, TRUE);
  ASSERT_NE(h, nullptr);
  Play(0xA0, 1, 1, 0);  // drops clients that have gone since earlier tests
  const int before = link.Writer.ClientCount();
  const uint64_t skippedBefore = link.Writer.SkippedNotifications();
  const HANDLE silent = ConnectSilentClient();
  ASSERT_NE(silent, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(WaitUntil([&] { return link.Writer.ClientCount() == before + 1; }, 5000)) << "not accepted";
  double slowestMs = 0;
  const uint32_t first = WriteSerial();
  for (int i = 0; i < 5000; ++i) {
    const auto start = std::chrono::steady_clock::now();
    Play(i % 2 ? 0xA1 : 0xA0, static_cast<uint16_t>(i), 100, 10);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    slowestMs = ms > slowestMs ? ms : slowestMs;
    if (i % 100 == 0) window.Pump(1);
  }
  EXPECT_LT(slowestMs, 500.0);
  // This process's reader still gets every notification.
  window.Pump(3000, SIZE_MAX);
  bool sawLast = false;
  for (const Posted& p : window.Messages) sawLast = sawLast || (p.Message == WT_PACKET && p.WParam == first + 4999);
  EXPECT_TRUE(sawLast);
  // Kept although it fell behind: its pipe filled and later notifications
  // were skipped for it alone.
  EXPECT_EQ(link.Writer.ClientCount(), before + 1);
  EXPECT_GT(link.Writer.SkippedNotifications(), skippedBefore);
  std::printf("slowest packet write with a silent client: %.2f ms\n", slowestMs);
  CloseHandle(silent);
  Play(0xA0, 1, 1, 0);
  EXPECT_EQ(link.Writer.ClientCount(), before);  // closed: dropped at the next write
  wt.WTClose(h);
}

TEST_F(WintabLinkTest, ThirtyClientSlotsThenRefusedAndGoneClientsDropped) {
  Play(0xA0, 1, 1, 0);  // drops clients that have gone since earlier tests
  const int before = link.Writer.ClientCount();
  std::vector<HANDLE> silent;
  for (int i = 0; i < 40; ++i) {
    const HANDLE client = ConnectSilentClient(500);
    if (client == INVALID_HANDLE_VALUE) break;
    silent.push_back(client);
    const int expected = before + static_cast<int>(silent.size());
    ASSERT_TRUE(WaitUntil([&] { return link.Writer.ClientCount() == expected; }, 5000)) << "client " << i;
  }
  EXPECT_EQ(before + static_cast<int>(silent.size()), 30);
  EXPECT_EQ(link.Writer.ClientCount(), 30);
  for (HANDLE client : silent) CloseHandle(client);
  Play(0xA0, 2, 2, 0);
  EXPECT_EQ(link.Writer.ClientCount(), before);
  const HANDLE again = ConnectSilentClient();  // a freed slot takes clients again
  EXPECT_NE(again, INVALID_HANDLE_VALUE);
  CloseHandle(again);
  Play(0xA0, 3, 3, 0);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + " | ";
  return text;
}

std::string Expected(const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// The notifications waiting in a silent client's pipe, oldest first.
std::vector<DrawNotification> ReadWaiting(HANDLE client) {
  std::vector<DrawNotification> records;
  for (DWORD waiting = 0; PeekNamedPipe(client, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0;) {
    DrawNotification record = {};
    DWORD read = 0;
    if (!ReadFile(client, &record, sizeof record, &read, nullptr) || read != sizeof record) break;
    records.push_back(record);
  }
  return records;
}

// Clients whose end closed while no packet was written (the pen idle) give
// their slots to later clients once every slot is taken; the writer learns
// it without a write. Live clients keep their slots and notifications, a
// 31st live one is still refused, and a write waiting for a client that
// stopped reading is left as it is.
TEST_F(WintabLinkTest, GoneClientsLeaveRoomWhileNoPacketIsWritten) {
  // A client that stopped reading: its pipe fills up, its last write waits
  // for room and the notifications after it are skipped.
  const HANDLE stalled = ConnectSilentClient();
  ASSERT_NE(stalled, INVALID_HANDLE_VALUE);
  // Served once a notification reaches it (the count alone could rise for a
  // client of an earlier test that the writer takes in late); the packets
  // played meanwhile also drop clients that have gone since earlier tests.
  ASSERT_TRUE(WaitUntil(
      [&] {
        Play(0xA0, 1, 1, 0);
        return !ReadWaiting(stalled).empty();
      },
      5000))
      << "not served";
  Play(0xA0, 1, 1, 0);
  ReadWaiting(stalled);
  const int before = link.Writer.ClientCount() - 1;
  const uint32_t first = WriteSerial();
  const uint64_t skippedBefore = link.Writer.SkippedNotifications();
  for (int i = 0; i < 10000 && link.Writer.SkippedNotifications() - skippedBefore < 4; ++i) {
    Play(0xA1, static_cast<uint16_t>(i), 100, 10);
  }
  ASSERT_GE(link.Writer.SkippedNotifications() - skippedBefore, 4u);
  // Two programs that loaded the library: one ended, one freed it and lives on.
  PreferOurLibraryInChildren();
  const NamedEvent hold(L"CorvGoneClientsHold");
  ClientProcess ended(L"presence-check");
  ClientProcess unloaded(L"presence-check " + hold.Name);
  ASSERT_EQ(ended.Wait(30000), 0) << Joined(ended.Lines());
  ASSERT_TRUE(WaitUntil([&] { return unloaded.Lines().size() >= 2 || unloaded.Wait(0) != -1; }, 30000));
  ASSERT_EQ(unloaded.Lines().back(), "FREED") << "exit " << unloaded.Wait(0) << " " << Joined(unloaded.Lines());
  // Silent clients until one is refused: the two programs' slots are among
  // those they take.
  std::vector<HANDLE> live;
  for (int i = 0; i < 40; ++i) {
    const HANDLE client = ConnectSilentClient(2000);
    if (client == INVALID_HANDLE_VALUE) break;
    live.push_back(client);
  }
  ASSERT_TRUE(WaitUntil([&] { return link.Writer.ClientCount() == 30; }, 5000)) << link.Writer.ClientCount();
  EXPECT_EQ(before + 1 + static_cast<int>(live.size()), 30) << "the programs' slots were not freed";

  // Ten go without a packet after it; ten others take their slots.
  constexpr size_t kGone = 10;
  ASSERT_GE(live.size(), kGone);
  for (size_t i = 0; i < kGone; ++i) CloseHandle(live[i]);
  live.erase(live.begin(), live.begin() + kGone);
  for (size_t i = 0; i < kGone; ++i) {
    const HANDLE client = ConnectSilentClient(5000);
    ASSERT_NE(client, INVALID_HANDLE_VALUE) << "later client " << i << " refused, " << link.Writer.ClientCount()
                                            << " clients";
    live.push_back(client);
  }
  ASSERT_TRUE(WaitUntil([&] { return link.Writer.ClientCount() == 30; }, 5000)) << link.Writer.ClientCount();
  // Nobody has gone now: a 31st is refused through several looks, and the
  // full pipe still counts as live.
  const HANDLE extra = ConnectSilentClient(1000);
  EXPECT_EQ(extra, INVALID_HANDLE_VALUE);
  if (extra != INVALID_HANDLE_VALUE) CloseHandle(extra);
  EXPECT_EQ(link.Writer.ClientCount(), 30);

  // The full pipe holds an unbroken run of the flood, from its first packet.
  const std::vector<DrawNotification> records = ReadWaiting(stalled);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.front().NotifySerial, first);
  for (size_t i = 1; i < records.size(); ++i) {
    ASSERT_EQ(records[i].NotifySerial, records[i - 1].NotifySerial + 1) << "record " << i;
  }
  // Every client gets the packets written from now on (the drained
  // client's waiting write may need a moment to complete).
  live.push_back(stalled);
  std::vector<uint32_t> newest(live.size(), 0);
  uint32_t last = 0;
  EXPECT_TRUE(WaitUntil(
      [&] {
        last = WriteSerial();
        Play(0xA0, 5, 5, 0);
        bool everyone = true;
        for (size_t c = 0; c < live.size(); ++c) {
          const std::vector<DrawNotification> waiting = ReadWaiting(live[c]);
          if (!waiting.empty()) newest[c] = waiting.back().NotifySerial;
          everyone = everyone && newest[c] == last;
        }
        return everyone;
      },
      5000));
  for (size_t c = 0; c < live.size(); ++c) EXPECT_EQ(newest[c], last) << "client " << c;
  EXPECT_EQ(link.Writer.ClientCount(), 30);
  for (HANDLE client : live) CloseHandle(client);
  Play(0xA0, 6, 6, 0);
  EXPECT_EQ(link.Writer.ClientCount(), before);
  SetEvent(hold.Handle);
  EXPECT_EQ(unloaded.Wait(20000), 0);
}

// The line a client prints for a packet it fetched on WT_PACKET (its context
// is the default system context with y growing down).
std::string PacketLine(uint32_t serial, uint32_t status, uint32_t x, uint32_t y, uint32_t pressure, uint32_t az,
                       uint32_t alt) {
  const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int64_t px = left + int64_t(width) * x / 50000;
  const int64_t py = height - int64_t(height) * (30000 - y) / 30000;
  return Expected("PKT %u 1 %u 1 %u %d %d %u %u %u", serial, pressure ? 4u : 0u, status & 0x0F, int(px), int(py),
                  pressure, az, alt);
}

TEST_F(WintabLinkTest, TwoDrawingProgramsAtOnce) {
  PreferOurLibraryInChildren();
  NamedEvent ready1(L"CorvTestReady1"), done1(L"CorvTestDone1"), ready2(L"CorvTestReady2"), done2(L"CorvTestDone2");
  ClientProcess first(L"draw " + ready1.Name + L" " + done1.Name);
  ClientProcess second(L"draw " + ready2.Name + L" " + done2.Name);
  ASSERT_TRUE(first.Started() && second.Started());
  const HANDLE readies[] = {ready1.Handle, ready2.Handle};
  ASSERT_EQ(WaitForMultipleObjects(2, readies, TRUE, 20000), WAIT_OBJECT_0)
      << "clients did not open their contexts: exit " << first.Wait(0) << " " << Joined(first.Lines());

  const uint32_t s = WriteSerial();
  Play(0xA0, 25000, 15000, 0, 0, 0, 7);
  Play(0xA1, 25000, 15000, 4096, 30, 0, 7);
  Play(0xA1, 40000, 6000, 8191, 20, 20, 7);
  Play(0xA0, 40000, 6000, 0, 20, 20, 7);
  Play(0xC0, 40000, 6000, 0, 0, 0, 7);
  for (ClientProcess* client : {&first, &second}) {
    EXPECT_TRUE(WaitUntil([&] { return client->Lines().size() >= 9; }, 10000)) << Joined(client->Lines());
  }
  SetEvent(done1.Handle);
  SetEvent(done2.Handle);
  ASSERT_EQ(first.Wait(20000), 0);
  ASSERT_EQ(second.Wait(20000), 0);

  std::vector<std::string> handles;
  for (ClientProcess* client : {&first, &second}) {
    std::vector<std::string> lines = client->Lines();
    ASSERT_GE(lines.size(), 1u);
    const std::string open = lines[0];
    ASSERT_EQ(open.rfind("OPEN ", 0), 0u) << open;
    const unsigned h = std::stoul(open.substr(5));
    EXPECT_NE(h, 0u);
    handles.push_back(open);
    const std::vector<std::string> expected = {
        open,
        Expected("CSR %u %u", s, h),
        Expected("PROX %u 65537", h),
        PacketLine(s, 0xA0, 25000, 15000, 0, 0, 900),
        PacketLine(s + 1, 0xA1, 25000, 15000, 4096, 900, 600),
        PacketLine(s + 2, 0xA1, 40000, 6000, 8191, 1350, 620),
        PacketLine(s + 3, 0xA0, 40000, 6000, 0, 1350, 620),
        PacketLine(s + 4, 0xC0, 40000, 6000, 0, 0, 900),
        Expected("PROX %u 65536", h),
        "REST 0",
        "OVERLAP 1 ENABLE 1",
        "CLOSE 1 0",
    };
    EXPECT_EQ(lines, expected);
  }
  EXPECT_NE(handles[0], handles[1]);
}

TEST_F(WintabLinkTest, AClientThatExitsWithoutClosingFreesItsContext) {
  PreferOurLibraryInChildren();
  const uint32_t before = OpenContexts();
  NamedEvent ready(L"CorvTestReady3"), done(L"CorvTestDone3");
  ClientProcess client(L"leave-open " + ready.Name + L" " + done.Name);
  ASSERT_EQ(WaitForSingleObject(ready.Handle, 20000), WAIT_OBJECT_0);
  EXPECT_EQ(OpenContexts(), before + 1);
  SetEvent(done.Handle);
  ASSERT_EQ(client.Wait(20000), 0);
  EXPECT_EQ(OpenContexts(), before);
  Play(0xA0, 1, 1, 0);  // its pipe is dropped at the next write
}

TEST_F(WintabLinkTest, AClientKilledMidStreamFreesItsSlot) {
  PreferOurLibraryInChildren();
  Play(0xA0, 1, 1, 0);  // drops clients that have gone since earlier tests
  const int before = link.Writer.ClientCount();
  NamedEvent ready(L"CorvTestReady4"), done(L"CorvTestDone4");
  ClientProcess client(L"draw " + ready.Name + L" " + done.Name);
  ASSERT_EQ(WaitForSingleObject(ready.Handle, 20000), WAIT_OBJECT_0);
  EXPECT_EQ(link.Writer.ClientCount(), before + 1);
  for (int i = 0; i < 200; ++i) Play(i % 2 ? 0xA1 : 0xA0, static_cast<uint16_t>(100 + i), 100, 10);
  client.Kill();
  int i = 0;
  EXPECT_TRUE(WaitUntil(
      [&] {
        Play(0xA0, static_cast<uint16_t>(++i), 100, 0);
        return link.Writer.ClientCount() == before;
      },
      5000));
}

TEST_F(WintabLinkTest, UnloadingWhileTheReaderIsBlocked) {
  PreferOurLibraryInChildren();
  const uint32_t before = OpenContexts();
  ClientProcess client(L"unload");
  ASSERT_EQ(client.Wait(30000), 0) << "the client hung or crashed while unloading";
  const std::vector<std::string> lines = client.Lines();
  ASSERT_EQ(lines.size(), 4u);
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(lines[round].rfind(Expected("ROUND %d OPEN ", round), 0), 0u) << lines[round];
    EXPECT_NE(lines[round], Expected("ROUND %d OPEN 0", round));
  }
  EXPECT_EQ(lines[3], "UNLOADED");
  EXPECT_EQ(OpenContexts(), before);  // every unload closed its context
  Play(0xA0, 1, 1, 0);
}

// Runs a client that unloads the library at a go event, once it is ready and
// `meanwhile` has begun; its output lines go to lines. The exit code, or -1
// when it hung (a crash hangs in Wine's debugger).
int RunUnloadingClient(const std::wstring& mode, const std::function<void()>& meanwhile,
                       std::vector<std::string>& lines) {
  PreferOurLibraryInChildren();
  const NamedEvent ready(L"CorvUnloadReady");
  const NamedEvent go(L"CorvUnloadGo");
  ClientProcess client(mode + L" " + ready.Name + L" " + go.Name);
  if (WaitForSingleObject(ready.Handle, 20000) != WAIT_OBJECT_0) return -1;
  meanwhile();
  SetEvent(go.Handle);
  const int exitCode = client.Wait(30000);
  lines = client.Lines();
  return exitCode;
}

// Under a stream of pen data the reader may never find its pipe empty: the
// library must still take its reader thread with it when it is unloaded,
// at once and for good, and load again afterwards.
TEST_F(WintabLinkTest, UnloadingWhileNotificationsPourIn) {
  std::atomic<bool> flooding{true};
  std::thread flood;
  std::vector<std::string> lines;
  const int exitCode = RunUnloadingClient(L"unload-flooded", [&] {
    flood = std::thread([&] {
      for (uint16_t i = 0; flooding; ++i) Play(0xA1, i, 100, 500);
    });
  }, lines);
  flooding = false;
  if (flood.joinable()) flood.join();
  ASSERT_EQ(exitCode, 0) << "the client hung or crashed while unloading";
  ASSERT_EQ(lines.size(), 2u);
  unsigned long long unloadMs = 0;
  ASSERT_EQ(std::sscanf(lines[0].c_str(), "UNLOAD %llu", &unloadMs), 1) << lines[0];
  EXPECT_LT(unloadMs, 1000u) << "the reader did not leave while the pipe stayed full";
  EXPECT_NE(lines[1], "OPEN 0");
  Play(0xC0, 1, 1, 0);
}

// A reader that cannot be stopped in time (the system has not run it for
// the whole wait) never runs the unloaded library's code: its program lives
// on when it would go on. The library is gone from the process, the stuck
// load's pipe no longer holds a client slot, and the program loads the
// library again and gets its messages and packets.
TEST_F(WintabLinkTest, UnloadingWhileTheReaderCannotRun) {
  PreferOurLibraryInChildren();
  Play(0xA0, 1, 1, 0);  // drops clients that have gone since earlier tests
  const int before = link.Writer.ClientCount();
  const NamedEvent held(L"CorvStuckHeld"), go(L"CorvStuckGo"), reloaded(L"CorvStuckReloaded"), done(L"CorvStuckDone");
  ClientProcess client(L"unload-stuck " + held.Name + L" " + go.Name + L" " + reloaded.Name + L" " + done.Name);
  ASSERT_EQ(WaitForSingleObject(held.Handle, 20000), WAIT_OBJECT_0) << "exit " << client.Wait(0);
  // A notification waits for the held reader: when it runs again its wait
  // ends on the read, not on the unload.
  Play(0xA0, 1, 1, 0);
  SetEvent(go.Handle);
  ASSERT_TRUE(client.WaitForEvent(reloaded.Handle, 30000))
      << "the client hung or crashed once its reader ran again: exit " << client.Wait(0) << " "
      << Joined(client.Lines());
  std::vector<std::string> lines = client.Lines();
  ASSERT_EQ(lines.size(), 3u) << Joined(lines);
  EXPECT_EQ(lines[0], "ALIVE");
  EXPECT_EQ(lines[1], "LOADED 0");
  ASSERT_EQ(lines[2].rfind("OPEN ", 0), 0u);
  const unsigned h = std::stoul(lines[2].substr(5));
  ASSERT_NE(h, 0u);

  // The next write finds the stuck load's pipe closed; the new load's is taken.
  Play(0xA0, 1, 1, 0);
  EXPECT_TRUE(WaitUntil([&] { return link.Writer.ClientCount() == before + 1; }, 5000))
      << link.Writer.ClientCount() << " clients, " << before << " before";
  const uint64_t tablet = 60;
  const uint32_t s = WriteSerial();
  Play(0xA0, 25000, 15000, 0, 0, 0, tablet);
  Play(0xA1, 25000, 15000, 4096, 0, 0, tablet);
  Play(0xC0, 25000, 15000, 0, 0, 0, tablet);
  const std::vector<std::string> stroke = {
      Expected("CSR %u %u", s, h),
      Expected("PROX %u 65537", h),
      PacketLine(s, 0xA0, 25000, 15000, 0, 0, 900),
      PacketLine(s + 1, 0xA1, 25000, 15000, 4096, 0, 900),
      PacketLine(s + 2, 0xC0, 25000, 15000, 0, 0, 900),
      Expected("PROX %u 65536", h),
  };
  EXPECT_TRUE(WaitUntil(
      [&] {
        const std::vector<std::string> now = client.Lines();
        return !now.empty() && now.back() == stroke.back();
      },
      10000));
  SetEvent(done.Handle);
  ASSERT_EQ(client.Wait(20000), 0);
  lines = client.Lines();
  // After the packet that dropped the stuck pipe, if the new load was taken by then.
  ASSERT_GE(lines.size(), stroke.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<ptrdiff_t>(stroke.size()), lines.end()), stroke)
      << Joined(lines);
}

// Programs that only ask whether a tablet is there free the library right
// after loading it, often before the reader thread of the load has begun:
// each free returns at once and leaves no thread behind, and a later load
// delivers as usual.
TEST_F(WintabLinkTest, PresenceChecksFreeAtOnceAndALaterLoadDelivers) {
  PreferOurLibraryInChildren();
  const NamedEvent ready(L"CorvQuickFreeReady"), done(L"CorvQuickFreeDone");
  ClientProcess client(L"quick-free " + ready.Name + L" " + done.Name);
  ASSERT_TRUE(client.WaitForEvent(ready.Handle, 60000))
      << "exit " << client.Wait(0) << " " << Joined(client.Lines());
  std::vector<std::string> lines = client.Lines();
  ASSERT_GE(lines.size(), 8u) << Joined(lines);
  std::printf("quick rounds: %s\n", Joined(std::vector<std::string>(lines.begin(), lines.begin() + 7)).c_str());
  EXPECT_EQ(test::QuickFreeFault(lines), "");
  ASSERT_EQ(lines[7].rfind("OPEN ", 0), 0u);
  const unsigned h = std::stoul(lines[7].substr(5));
  ASSERT_NE(h, 0u);

  const uint64_t tablet = 61;
  const uint32_t s = WriteSerial();
  Play(0xA0, 25000, 15000, 0, 0, 0, tablet);
  Play(0xC0, 25000, 15000, 0, 0, 0, tablet);
  const std::vector<std::string> expected = {
      Expected("CTXOPEN %u", h),
      Expected("CSR %u %u", s, h),
      Expected("PROX %u 65537", h),
      PacketLine(s, 0xA0, 25000, 15000, 0, 0, 900),
      PacketLine(s + 1, 0xC0, 25000, 15000, 0, 0, 900),
      Expected("PROX %u 65536", h),
  };
  EXPECT_TRUE(WaitUntil([&] { return client.Lines().size() >= 8 + expected.size(); }, 10000)) << Joined(client.Lines());
  SetEvent(done.Handle);
  ASSERT_EQ(client.Wait(20000), 0);
  lines = client.Lines();
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 8, lines.end()), expected);
}


// A reader held for good while it closes its pipe (after the service went),
// and the pipe's handle value at once taken by another handle of the
// program: the unload closes nothing that the reader closed already.
TEST_F(WintabLinkTest, AnUnloadNeverClosesAHandleTheReaderClosed) {
  PreferOurLibraryInChildren();
  ClientProcess client(L"unload-held-close");
  const int exit = client.Wait(60000);
  const std::vector<std::string> lines = client.Lines();
  // The writer drops the ended client at its next write, so its slot is free for later tests.
  Play(0xA0, 1, 1, 0);
  ASSERT_EQ(exit, 0) << "the client failed, hung or crashed (8: the reader never closed its pipe): " << Joined(lines);
  ASSERT_EQ(lines.size(), 2u) << Joined(lines);
  ASSERT_EQ(lines[0], "REUSED 1") << "the pipe's handle value was not taken again";
  EXPECT_EQ(lines[1], "INTACT") << "the unload closed a handle value the reader had closed";
}

// Runs a client that closes context h (of this process or another) and
// tells whether its WTClose succeeded.
bool CloseInAnotherProgram(HCTX h) {
  PreferOurLibraryInChildren();
  ClientProcess closer(L"close " + std::to_wstring(reinterpret_cast<intptr_t>(h)));
  return closer.Wait(20000) == 0 && closer.Line("CLOSE ") == "1";
}

// A handle this process no longer holds names whatever context has its slot
// now, another program's: that program sized its packet buffer by the layout
// it opened with, so a WTSetA from here that would change lcPktData or
// lcPktMode is refused; other fields anyone may set.
TEST_F(WintabLinkTest, AStaleHandleCannotChangeAnotherProgramsPacketLayout) {
  PreferOurLibraryInChildren();
  for (const bool closedHere : {true, false}) {
    SCOPED_TRACE(closedHere ? "closed by this process" : "closed by another program");
    RecordingWindow window;
    LOGCONTEXTA c = DrawingContext(wt);
    HCTX h = wt.WTOpenA(window.Handle(), &c, TRUE);
    ASSERT_NE(h, nullptr);
    if (closedHere) {
      ASSERT_TRUE(wt.WTClose(h));
    } else {
      ASSERT_TRUE(CloseInAnotherProgram(h));
    }
    const NamedEvent ready(L"CorvStaleReady"), done(L"CorvStaleDone");
    ClientProcess client(L"draw " + ready.Name + L" " + done.Name);
    ASSERT_EQ(WaitForSingleObject(ready.Handle, 20000), WAIT_OBJECT_0) << "exit " << client.Wait(0);
    ASSERT_EQ(client.Line("OPEN "), std::to_string(reinterpret_cast<intptr_t>(h))) << "the slot went elsewhere";

    LOGCONTEXTA theirs = {};
    ASSERT_TRUE(wt.WTGetA(h, &theirs));
    LOGCONTEXTA layout = theirs;
    layout.lcPktData = 0x3FFF;
    EXPECT_FALSE(wt.WTSetA(h, &layout));
    layout = theirs;
    layout.lcPktMode = PK_X | PK_Y;
    EXPECT_FALSE(wt.WTSetA(h, &layout));
    LOGCONTEXTA now = {};
    ASSERT_TRUE(wt.WTGetA(h, &now));
    EXPECT_EQ(now.lcPktData, theirs.lcPktData);
    EXPECT_EQ(now.lcPktMode, theirs.lcPktMode);

    LOGCONTEXTA renamed = theirs;
    std::strcpy(renamed.lcName, "renamed elsewhere");
    EXPECT_TRUE(wt.WTSetA(h, &renamed));
    ASSERT_TRUE(wt.WTGetA(h, &now));
    EXPECT_STREQ(now.lcName, "renamed elsewhere");

    SetEvent(done.Handle);
    ASSERT_EQ(client.Wait(20000), 0);
    EXPECT_EQ(client.Line("CLOSE "), "1 0");
  }
}

// A program whose context another program closed opens the same slot again:
// its window gets each packet once, and the context is its own again.
TEST_F(WintabLinkTest, AContextClosedByAnotherProgramAndOpenedAgainGetsEachPacketOnce) {
  RecordingWindow window;
  LOGCONTEXTA c = DrawingContext(wt);
  HCTX h = wt.WTOpenA(window.Handle(), &c, TRUE);
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(CloseInAnotherProgram(h));
  EXPECT_FALSE(wt.WTConfig(h, window.Handle()));
  ASSERT_EQ(wt.WTOpenA(window.Handle(), &c, TRUE), h);

  const uint64_t tablet = 62;
  const uint32_t s = WriteSerial();
  for (uint16_t i = 0; i < 10; ++i) Play(0xA0, 1000 + 100 * i, 1000, 0, 0, 0, tablet);
  // The reader handles one notification after another: once the message of
  // a later packet is here, every message of the ten is.
  Play(0xC0, 2000, 1000, 0, 0, 0, tablet);
  ASSERT_TRUE(WaitUntil(
      [&] {
        window.Pump(10);
        for (const Posted& m : window.Messages) {
          if (m.Message == WT_PACKET && m.WParam == s + 10) return true;
        }
        return false;
      },
      5000));
  size_t packets = 0;
  for (const Posted& m : window.Messages) packets += m.Message == WT_PACKET && m.WParam < s + 10 ? 1 : 0;
  EXPECT_EQ(packets, 10u);

  // Its own again: it may change its layout.
  LOGCONTEXTA own = {};
  ASSERT_TRUE(wt.WTGetA(h, &own));
  own.lcPktData = PK_X;
  EXPECT_TRUE(wt.WTSetA(h, &own));
  EXPECT_TRUE(wt.WTClose(h));
}

// A program whose call faults on its own memory (a bad pointer it passed)
// while the faulting thread lives on, as under a crash reporter writing its
// dump, the system's crash dialog or a program that catches the fault: every
// other program's calls still return at once. One peer makes each call in
// turn, with packets queued for it; its thread stays parked at the fault
// while this program calls, and ends afterwards.
TEST_F(WintabLinkTest, ACallFaultingOnItsCallersMemoryHoldsUpNoOtherProgram) {
  static const char* const kCalls[] = {"packets-get", "packets-peek", "packet", "data-get", "data-peek",
                                       "data-peek-copied", "open-a", "open-w", "get-a", "get-w", "set-a", "set-w"};
  PreferOurLibraryInChildren();
  RecordingWindow window;
  LOGCONTEXTA c = DrawingContext(wt, 0);
  const HCTX mine = wt.WTOpenA(window.Handle(), &c, TRUE);
  ASSERT_NE(mine, nullptr);
  LOGCONTEXTW wide = {};
  ASSERT_EQ(wt.WTInfoW(WTI_DEFSYSCTX, 0, &wide), sizeof wide);

  const NamedEvent go(L"CorvFaultGo", false), reported(L"CorvFaultReported", false), release(L"CorvFaultRelease", false);
  std::wstring arguments = L"fault-parked " + go.Name + L" " + reported.Name + L" " + release.Name;
  for (const char* call : kCalls) arguments += L" " + std::wstring(call, call + std::strlen(call));
  ClientProcess peer(arguments);
  ASSERT_TRUE(peer.Started());
  ASSERT_TRUE(peer.WaitForEvent(reported.Handle, 30000))
      << "exit " << peer.Wait(0) << " " << Joined(peer.Lines());

  for (const char* call : kCalls) {
    SCOPED_TRACE(call);
    for (int i = 0; i < 3; ++i) Play(0xA0, static_cast<uint16_t>(100 + i), 100, 0);
    SetEvent(go.Handle);
    ASSERT_TRUE(peer.WaitForEvent(reported.Handle, 30000))
        << "exit " << peer.Wait(0) << " " << Joined(peer.Lines());
    const std::vector<std::string> lines = peer.Lines();
    EXPECT_EQ(lines.empty() ? "" : lines.back(), std::string("PARKED ") + call) << "the call did not fault on the bad pointer";

    // This program's calls run on a thread of their own: on a held mutex
    // they would wait until the peer's thread ends.
    std::atomic<bool> returned{false};
    int got = -1;
    HCTX opened = nullptr;
    std::thread calls([&] {
      FourUnits packets[8];
      got = wt.WTPacketsGet(mine, 8, packets);
      opened = wt.WTOpenW(window.Handle(), &wide, TRUE);
      returned = true;
    });
    const bool inTime = WaitUntil([&] { return returned.load(); }, 5000);
    SetEvent(release.Handle);  // the parked thread ends, abandoning what it held
    calls.join();
    EXPECT_TRUE(inTime) << "WTPacketsGet and WTOpenW waited for the peer's faulted thread";
    EXPECT_EQ(got, 3);
    EXPECT_NE(opened, nullptr);
    if (opened != nullptr) wt.WTClose(opened);
  }
  EXPECT_EQ(peer.Wait(20000), 0) << Joined(peer.Lines());
  EXPECT_TRUE(wt.WTClose(mine));
  Play(0xA0, 1, 1, 0);  // the writer drops the ended peer's pipe
}

// A thread whose WTInfoA or WTInfoW faults on a bad buffer and lives on,
// as under a crash reporter writing its dump or in a program that catches
// the fault, holds up none of its program's other threads: another
// thread's WTInfoW answers at once.
TEST_F(WintabLinkTest, AnInformationQueryFaultingOnItsBufferHoldsUpNoOtherThread) {
  PreferOurLibraryInChildren();
  const std::string calls[] = {"info-a", "info-w"};
  std::vector<std::unique_ptr<ClientProcess>> programs;
  for (const std::string& call : calls) {
    programs.push_back(std::make_unique<ClientProcess>(L"info-fault-parked " + std::wstring(call.begin(), call.end())));
  }
  for (size_t i = 0; i < std::size(calls); ++i) {
    SCOPED_TRACE(calls[i]);
    ASSERT_EQ(programs[i]->Wait(30000), 0) << Joined(programs[i]->Lines());
    EXPECT_EQ(programs[i]->Lines(), (std::vector<std::string>{"PARKED " + calls[i], "ANSWERED 212"}));
  }
}

// Threads of one program each open a context on a window of their own, wait
// for its first WT_PACKET, change its packet layout and close it, over and
// over, all at once, while the pen reports hundreds of times a second. A
// slot one thread frees is the next one another thread claims: every
// context still gets its packets, its opener may change its layout, and
// once the program frees the library none of its contexts is left open.
TEST_F(WintabLinkTest, ThreadsOfOneProgramOpeningAndClosingAtOnceKeepTheirContexts) {
  PreferOurLibraryInChildren();
  Play(0xA0, 1, 1, 0);  // drops clients that have gone since earlier tests
  const uint32_t before = OpenContexts();
  const NamedEvent freed(L"CorvThreadsFreed"), done(L"CorvThreadsDone");
  ClientProcess program(L"threads 8 6000 " + freed.Name + L" " + done.Name);
  ASSERT_TRUE(program.Started());
  std::atomic<bool> stop{false};
  std::thread pen([&] {
    for (uint16_t i = 0; !stop.load(); ++i) {
      Play(0xA0, static_cast<uint16_t>(1000 + i % 20000), 5000, 0, 0, 0, 71);
      Sleep(2);
    }
  });
  const bool freedInTime = program.WaitForEvent(freed.Handle, 90000);
  stop.store(true);
  pen.join();
  ASSERT_TRUE(freedInTime) << "exit " << program.Wait(0) << " " << Joined(program.Lines());

  int rounds = -1, noPacket = -1, refused = -1, notOpened = -1;
  const std::string report = program.Line("ROUNDS ");
  ASSERT_EQ(std::sscanf(report.c_str(), "%d NOPACKET %d REFUSED %d NOTOPENED %d", &rounds, &noPacket, &refused,
                        &notOpened),
            4)
      << Joined(program.Lines());
  EXPECT_GT(rounds, 0);
  EXPECT_EQ(noPacket, 0) << "contexts that got no WT_PACKET, of " << rounds << " rounds";
  EXPECT_EQ(refused, 0) << "layout changes refused to the context's own opener, of " << rounds << " rounds";
  EXPECT_EQ(notOpened, 0);
  EXPECT_EQ(OpenContexts(), before) << "contexts of the program left open after it freed the library";
  SetEvent(done.Handle);
  EXPECT_EQ(program.Wait(20000), 0) << Joined(program.Lines());
  Play(0xC0, 1, 1, 0, 0, 0, 71);  // the writer drops the ended program's pipe
}

}  // namespace
}  // namespace corv
