// End-to-end tests of the service frame: the scripted-tablet service in its
// own process, tablets plugged in and out through its control pipe, the
// arrival and removal messages going through the real window thread.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/core/ServiceMessages.h"
#include "tests/support/ScriptedService.h"
#include "tests/support/WaitUntil.h"

namespace corv::testing {
namespace {

std::vector<uint8_t> Command(std::initializer_list<uint8_t> head, size_t length) {
  std::vector<uint8_t> bytes(head);
  bytes.resize(length, 0);
  return bytes;
}

class ScriptedServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_Service.Start()) << "CorvennaScripted.exe did not start"; }
  void TearDown() override { EXPECT_TRUE(m_Service.Quit()); }

  ScriptedService m_Service;
};

TEST(ScriptedServiceSingleInstance, SecondCopyEndsAtOnce) {
  ScriptedService first;
  ASSERT_TRUE(first.Start());
  ScriptedService second;
  EXPECT_FALSE(second.Start());
  EXPECT_EQ(second.WaitForExit(5000), 0u);
  EXPECT_TRUE(first.Ok("list"));  // the first copy still serves
  EXPECT_TRUE(first.Quit());
}

TEST_F(ScriptedServiceTest, QueryOfEachControllerFamily) {
  struct Case {
    const char* family;
    uint32_t maxX, maxY, maxPressure, hotkeys, softkeys, dials, touch, penDisplay, firmware, inRange, outRange;
    std::vector<std::vector<uint8_t>> commands;
  } cases[] = {
      {"hid2", 32767, 20000, 8191, 3, 0, 0, 0, 0, 0x01020304, 0xA0, 0xC0,
       {Command({9, 1, 4}, 12), Command({9, 2, 2}, 12)}},
      {"hid3tilt", 100000, 60000, 16383, 8, 2, 1, 4, 0, 0x40302010, 0xA0, 0xC0,
       {Command({9, 1, 4}, 14), Command({9, 2, 2}, 14), Command({9, 3, 2}, 14)}},
      {"6a2e", 40000, 25000, 8191, 6, 0, 1, 0, 0, 0, 0xA0, 0xC0, {Command({1, 0x90, 1}, 12)}},
      {"winusb47", 59400, 33400, 8191, 5, 0, 1, 0, 1, 0, 0x80, 0xC0, {}},
      {"winusb4d", 59400, 33400, 8191, 5, 0, 1, 0, 1, 0, 0xC0, 0x80, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    ScriptedTablet tablet = ScriptedTablet::Family(c.family, c.family);
    ASSERT_TRUE(m_Service.Plug(tablet));
    std::vector<ListedTablet> list = m_Service.List();
    ASSERT_EQ(list.size(), 1u);
    const ListedTablet& t = list[0];
    EXPECT_EQ(t.Hex("vid"), tablet.Description.VendorId);
    EXPECT_EQ(t.Hex("pid"), tablet.Description.ProductId);
    EXPECT_EQ(t.Number("maxx"), c.maxX);
    EXPECT_EQ(t.Number("maxy"), c.maxY);
    EXPECT_EQ(t.Number("maxpressure"), c.maxPressure);
    EXPECT_EQ(t.Number("resolution"), 5080u);
    EXPECT_EQ(t.Number("hotkeys"), c.hotkeys);
    EXPECT_EQ(t.Number("softkeys"), c.softkeys);
    EXPECT_EQ(t.Number("dials"), c.dials);
    EXPECT_EQ(t.Number("touch"), c.touch);
    EXPECT_EQ(t.Number("pendisplay"), c.penDisplay);
    EXPECT_EQ(t.Hex("firmware"), c.firmware);
    EXPECT_EQ(t.Hex("inrange"), c.inRange);
    EXPECT_EQ(t.Hex("outrange"), c.outRange);
    EXPECT_EQ(t.Number("threads"), 1u);
    EXPECT_FALSE(t.Field("model").empty());
    std::vector<WrittenReport> written = m_Service.Written(c.family);
    ASSERT_EQ(written.size(), c.commands.size());
    for (size_t i = 0; i < written.size(); ++i) {
      EXPECT_EQ(written[i].Bytes, c.commands[i]) << "command " << i;
      // Each further mode command follows the one before it after 100 ms.
      if (i > 0 && c.commands[0][0] == 9) {
        EXPECT_GE(written[i].Milliseconds - written[i - 1].Milliseconds, 80u);  // tick granularity
      }
    }
    ASSERT_TRUE(m_Service.Unplug(c.family));
    EXPECT_TRUE(m_Service.List().empty());
  }
}

TEST_F(ScriptedServiceTest, FailedQueryListsTabletWithoutThreadsAndRemovesIt) {
  for (const char* missing : {"istr2=none", "istr20=none", "istr21=none"}) {
    SCOPED_TRACE(missing);
    ASSERT_TRUE(m_Service.Ok(std::string("plug broken family=hid2 ") + missing));
    std::vector<ListedTablet> list = m_Service.List();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Number("threads"), 0u);
    EXPECT_TRUE(m_Service.Written("broken").empty());
    DWORD started = GetTickCount();
    ASSERT_TRUE(m_Service.Unplug("broken"));
    EXPECT_LT(GetTickCount() - started, 1000u);
    EXPECT_TRUE(m_Service.List().empty());
  }
}

TEST_F(ScriptedServiceTest, ArrivalDuplicateArrivalAndRemoval) {
  std::string path;
  ASSERT_TRUE(m_Service.Plug(ScriptedTablet::Family("t1", "hid2"), &path));
  ASSERT_TRUE(m_Service.Arrive("t1"));
  std::vector<ListedTablet> list = m_Service.List();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_NE(list[0].Handle, 0u);
  // Stored upper-cased; the system's lower-case path still finds it on removal.
  std::string upper = path;
  for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(list[0].Field("path"), upper);
  EXPECT_EQ(m_Service.Written("t1").size(), 2u);  // the duplicate arrival opened nothing

  // No settings window: every added tablet starts it with "-show".
  std::vector<std::string> launches = m_Service.Launches();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_NE(launches[0].find("\\Lantrel.exe -show"), std::string::npos) << launches[0];

  ASSERT_TRUE(m_Service.Unplug("t1"));
  EXPECT_TRUE(m_Service.List().empty());
  EXPECT_FALSE(m_Service.Play("t1", {2, 0xA1, 0, 0}));
}

TEST_F(ScriptedServiceTest, HandlesAreNeverReused) {
  ASSERT_TRUE(m_Service.Plug(ScriptedTablet::Family("a", "hid2")));
  ASSERT_TRUE(m_Service.Plug(ScriptedTablet::Family("b", "winusb47")));
  std::vector<ListedTablet> list = m_Service.List();
  ASSERT_EQ(list.size(), 2u);
  uint64_t first = list[0].Handle;
  uint64_t second = list[1].Handle;
  EXPECT_NE(first, second);
  ASSERT_TRUE(m_Service.Unplug("a"));
  ASSERT_TRUE(m_Service.Plug(ScriptedTablet::Family("a", "hid2")));
  list = m_Service.List();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Handle, second);
  EXPECT_NE(list[1].Handle, first);
  EXPECT_GT(list[1].Handle, second);
}

TEST_F(ScriptedServiceTest, RefusedDevicesAreNotListed) {
  // A path from an arrival that is no device interface path is never opened.
  ASSERT_TRUE(m_Service.Ok("plug unc family=hid2 path=\\\\server\\pipe\\VID_6A1D&PID_0003&MI_02#x"));
  // A tablet on an interface that is not its pen interface.
  ASSERT_TRUE(m_Service.Ok("plug mi0 family=hid2 mi=0"));
  // A WinUSB tablet whose WinUSB initialisation fails.
  ASSERT_TRUE(m_Service.Ok("plug nowinusb family=winusb47 winusbfail=1"));
  EXPECT_TRUE(m_Service.List().empty());
  EXPECT_TRUE(m_Service.Written("unc").empty());
  EXPECT_TRUE(m_Service.Launches().empty());
  // Removal of a device that was never listed changes nothing.
  ASSERT_TRUE(m_Service.Plug(ScriptedTablet::Family("t1", "hid2")));
  ASSERT_TRUE(m_Service.Unplug("mi0"));
  EXPECT_EQ(m_Service.List().size(), 1u);
}

TEST_F(ScriptedServiceTest, ReportsReachTheProcessingThreadUntilRemoval) {
  ASSERT_TRUE(m_Service.Plug(ScriptedTablet::Family("t1", "hid3tilt")));
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(m_Service.Play("t1", {9, 0x41, 0xA1, static_cast<uint8_t>(i), 0, 0, 0x10, 0, 0, 0, 1, 0, 0, 0}));
  }
  uint32_t taken = 0;
  EXPECT_TRUE(test::WaitUntil([&] { return (taken = m_Service.List()[0].Number("reports")) >= 20; }, 5000));
  EXPECT_EQ(taken, 20u);
}

// A paced stream is read one report per interval, in order and complete, and
// an unpaced report played meanwhile waits behind it; a bad interval is refused.
TEST_F(ScriptedServiceTest, PacedReportsAreReadOnePerInterval) {
  ASSERT_TRUE(m_Service.Plug(ScriptedTablet::Family("t1", "hid3tilt")));
  std::vector<std::vector<uint8_t>> reports;
  for (int i = 0; i < 40; ++i) reports.push_back({9, 0x41, 0xA1, static_cast<uint8_t>(i), 0, 0, 0x10, 0, 0, 0, 1, 0, 0, 0});
  const DWORD started = GetTickCount();
  ASSERT_TRUE(m_Service.PlayPaced("t1", reports, 25000));  // 40 reports over a second
  ASSERT_TRUE(m_Service.Play("t1", reports[0]));
  uint32_t taken = m_Service.List()[0].Number("reports");
  EXPECT_LT(taken, 20u);
  for (int tries = 0; tries < 300 && taken < 41; ++tries) {
    Sleep(10);
    taken = m_Service.List()[0].Number("reports");
  }
  EXPECT_EQ(taken, 41u);
  EXPECT_GE(GetTickCount() - started, 900u);
  EXPECT_FALSE(m_Service.Ok("play t1 every=x 02A0"));
  EXPECT_FALSE(m_Service.Ok("play t1 every=1000"));
  EXPECT_FALSE(m_Service.PlayPaced("t2", reports, 1000));
}

TEST_F(ScriptedServiceTest, RemovalCancelsAPendingReadWithinASecond) {
  // One cycle first: the window and control threads exist before counting.
  ASSERT_TRUE(m_Service.Plug(ScriptedTablet::Family("w", "hid2")));
  ASSERT_TRUE(m_Service.Unplug("w"));
  DWORD threadsBefore = m_Service.ThreadCount();
  ASSERT_TRUE(m_Service.Plug(ScriptedTablet::Family("t1", "hid2")));
  EXPECT_EQ(m_Service.ThreadCount(), threadsBefore + 2);  // read and processing thread
  // Time is what is tested here: the read outlives one whole read wait (1 s)
  // and is waited for again before the removal.
  Sleep(1500);
  DWORD started = GetTickCount();
  ASSERT_TRUE(m_Service.Unplug("t1"));  // returns once the tablet is freed
  EXPECT_LT(GetTickCount() - started, 1200u);
  EXPECT_EQ(m_Service.ThreadCount(), threadsBefore);
}

TEST_F(ScriptedServiceTest, HundredPlugCyclesLeakNoThreadsOrHandles) {
  // One cycle first, so that lazily created objects exist before counting.
  ASSERT_TRUE(m_Service.Plug(ScriptedTablet::Family("t1", "hid2")));
  ASSERT_TRUE(m_Service.Play("t1", {2, 0xA1, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0}));
  ASSERT_TRUE(m_Service.Unplug("t1"));
  DWORD threads = m_Service.ThreadCount();
  DWORD handles = m_Service.HandleCount();
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(m_Service.Plug(ScriptedTablet::Family("t1", i % 2 ? "hid2" : "winusb4d")));
    ASSERT_TRUE(m_Service.Play("t1", {2, 0xA1, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0}));
    ASSERT_TRUE(m_Service.Unplug("t1"));
  }
  EXPECT_TRUE(m_Service.List().empty());
  EXPECT_EQ(m_Service.ThreadCount(), threads);
  EXPECT_LE(m_Service.HandleCount(), handles + 4);  // 100 leaked tablets would leave hundreds
}

TEST_F(ScriptedServiceTest, ResumeSendsTheModeCommandsAgain) {
  ASSERT_TRUE(m_Service.Plug(ScriptedTablet::Family("t1", "hid2")));
  ASSERT_EQ(m_Service.Written("t1").size(), 2u);
  HWND window = FindWindowW(L"EVENT_MONITOR_APP", nullptr);
  ASSERT_NE(window, nullptr);
  DWORD posted = GetTickCount();
  ASSERT_TRUE(PostMessageW(window, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0));
  std::vector<WrittenReport> written;
  test::WaitUntil([&] { return (written = m_Service.Written("t1")).size() >= 4; }, 6000);
  ASSERT_EQ(written.size(), 4u);
  EXPECT_GE(GetTickCount() - posted, 3000u);
  EXPECT_EQ(written[2].Bytes, Command({9, 1, 4}, 12));
  EXPECT_EQ(written[3].Bytes, Command({9, 2, 2}, 12));
  EXPECT_GE(written[2].Milliseconds - written[1].Milliseconds, 2900u);
}

// A window of class "Lantrel" with an empty title, as the settings application has.
class SettingsWindow {
 public:
  SettingsWindow() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"Lantrel";
    RegisterClassW(&windowClass);
    m_Window = CreateWindowExW(0, L"Lantrel", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  }
  ~SettingsWindow() { DestroyWindow(m_Window); }
  // The next WM_SERVICE_MESSAGE within the time limit; false when none came.
  bool Next(WPARAM& code, LPARAM& value, DWORD timeoutMs = 3000) {
    DWORD started = GetTickCount();
    MSG message;
    while (GetTickCount() - started < timeoutMs) {
      while (PeekMessageW(&message, m_Window, 0, 0, PM_REMOVE)) {
        if (message.message == WM_SERVICE_MESSAGE) {
          code = message.wParam;
          value = message.lParam;
          return true;
        }
        DispatchMessageW(&message);
      }
      Sleep(10);
    }
    return false;
  }
  HWND m_Window;
};

TEST_F(ScriptedServiceTest, SettingsWindowHearsOfAddedAndRemovedTablets) {
  SettingsWindow settings;
  ASSERT_NE(settings.m_Window, nullptr);
  ASSERT_TRUE(m_Service.Plug(ScriptedTablet::Family("t1", "hid2")));
  WPARAM code = 0;
  LPARAM value = 0;
  ASSERT_TRUE(settings.Next(code, value));
  EXPECT_EQ(code, static_cast<WPARAM>(TabletAdded));
  uint64_t handle = m_Service.List()[0].Handle;
  EXPECT_EQ(static_cast<uint64_t>(value), handle);
  EXPECT_TRUE(m_Service.Launches().empty());  // its window exists: not started again

  ASSERT_TRUE(m_Service.Unplug("t1"));
  ASSERT_TRUE(settings.Next(code, value));
  EXPECT_EQ(code, static_cast<WPARAM>(TabletRemoved));
  EXPECT_EQ(static_cast<uint64_t>(value), handle);

  // A display change with no tablet posts nothing.
  HWND window = FindWindowW(L"EVENT_MONITOR_APP", nullptr);
  SendMessageW(window, WM_DISPLAYCHANGE, 32, MAKELPARAM(1920, 1080));
  EXPECT_FALSE(settings.Next(code, value, 300));  // a short bounded wait: nothing may come
  ASSERT_TRUE(m_Service.Plug(ScriptedTablet::Family("t2", "hid2")));
  ASSERT_TRUE(settings.Next(code, value));
  SendMessageW(window, WM_DISPLAYCHANGE, 32, MAKELPARAM(1920, 1080));
  ASSERT_TRUE(settings.Next(code, value));
  EXPECT_EQ(code, static_cast<WPARAM>(DisplayChanged));
}

TEST(ScriptedServiceStartup, TabletsPresentAtStartupAreListedOnce) {
  ScriptedService service;
  ASSERT_TRUE(service.Start({"--plug", "t0 family=hid2", "--plug", "t1 family=winusb4d"}));
  std::vector<ListedTablet> list = service.List();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Hex("pid"), 0x0003u);
  EXPECT_EQ(list[1].Hex("pid"), 0x004Du);
  // The window thread sees the same device arrive: still listed once.
  ASSERT_TRUE(service.Arrive("t0"));
  EXPECT_EQ(service.List().size(), 2u);
  EXPECT_EQ(service.Launches().size(), 2u);  // each added tablet found no settings window
  EXPECT_TRUE(service.Quit());
}

// Start-up is opening tablet t1, present when the service started, and holds
// its open (just after it succeeded) until the test releases it.
class StartupOpenHeldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_Service.Launch({"--plug", "t1 family=hid3tilt holdopen=1"}));
    ASSERT_TRUE(test::WaitUntil([&] { return m_Service.Held("t1"); }, 10000));
  }
  void TearDown() override { EXPECT_TRUE(m_Service.Quit()); }

  void ReleaseAndFinishStartup() {
    ASSERT_TRUE(m_Service.Release("t1"));
    ASSERT_TRUE(test::WaitUntil([&] { return m_Service.StartupDone(); }, 10000));
  }

  // t1 is listed once, with its threads, and its reports are processed; its handle.
  uint64_t ExpectT1Works() {
    std::vector<ListedTablet> list = m_Service.List();
    EXPECT_EQ(list.size(), 1u);
    if (list.size() != 1) return 0;
    EXPECT_EQ(list[0].Number("threads"), 1u);
    const uint32_t taken = list[0].Number("reports");
    EXPECT_TRUE(m_Service.Play("t1", {9, 0x41, 0xA1, 0, 0, 0, 0x10, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_TRUE(test::WaitUntil(
        [&] {
          list = m_Service.List();
          return list.size() == 1 && list[0].Number("reports") == taken + 1;
        },
        5000));
    return list.empty() ? 0 : list[0].Handle;
  }

  ScriptedService m_Service;
};

// Unplugged meanwhile: the removal wins, nothing is listed, and the tablet
// plugged back in is listed and works.
TEST_F(StartupOpenHeldTest, TabletUnpluggedMeanwhileIsNotListed) {
  ASSERT_TRUE(m_Service.Unplug("t1"));
  ReleaseAndFinishStartup();
  EXPECT_TRUE(m_Service.List().empty());
  EXPECT_TRUE(m_Service.Launches().empty());  // nothing was added

  ASSERT_TRUE(m_Service.Plug(ScriptedTablet::Family("t1", "hid3tilt")));
  ExpectT1Works();
}

// The same device arriving meanwhile is listed once: whichever open comes
// second finds it listed and lets go of its own.
TEST_F(StartupOpenHeldTest, SameTabletArrivingMeanwhileIsListedOnce) {
  ASSERT_TRUE(m_Service.Arrive("t1"));
  const uint64_t handle = ExpectT1Works();
  ReleaseAndFinishStartup();
  EXPECT_EQ(ExpectT1Works(), handle);
}

TEST(ScriptedServicePrivateMessages, ExitOnlyWithoutAdministratorRights) {
  ScriptedService service;
  ASSERT_TRUE(service.Start({"--admin=1"}));
  HWND window = nullptr;
  test::WaitUntil([&] { return (window = FindWindowW(L"EVENT_MONITOR_APP", nullptr)) != nullptr; }, 5000);
  ASSERT_NE(window, nullptr);
  SendMessageW(window, WM_SERVICE_EXIT, 0, 0);
  EXPECT_EQ(service.WaitForExit(500), STILL_ACTIVE);
  SendMessageW(window, WM_SERVICE_REOPEN_MAP, 0, 0);
  EXPECT_TRUE(service.Ok("list"));

  ASSERT_TRUE(service.SetAdmin(false));
  PostMessageW(window, WM_SERVICE_EXIT, 0, 0);
  EXPECT_EQ(service.WaitForExit(5000), 0u);
}

}  // namespace
}  // namespace corv::testing
