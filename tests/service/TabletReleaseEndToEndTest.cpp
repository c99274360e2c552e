// Keys and buttons a scripted tablet holds down are let go of when the tablet
// is unplugged and when the service is told to quit or to exit, as a window
// of this process sees them; and a "run" key of a service with administrator
// rights hands its target to the desktop shell as one argument.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/core/ServiceMessages.h"
#include "tests/service/keys/TestWindow.h"
#include "tests/support/ScriptedService.h"
#include "tests/support/UserSettingsFolder.h"
#include "tests/support/UserSettingsXml.h"

namespace corv::testing {
namespace {

using test::PumpUntil;
using test::TestWindow;

constexpr uint16_t kChordTablet = 0x0003;  // the hid2 family's own model
constexpr uint16_t kRunTablet = 0x0001;
constexpr uint32_t kMaxX = 32767;
constexpr uint32_t kMaxY = 20000;

// Targets of the run tablet's express keys 0-2 and its lower barrel button.
const char* const kTargets[] = {
    "C:\\users\\Public\\Documents\\notes.txt",
    "C:\\users\\Public\\Pictures\\",  // a trailing backslash must not eat the closing quote
    "https://example.com/brushes?set=2&size=10",
    "C:\\a \"b\" & calc.exe",
};

std::string UserSettings() {
  const std::string noAction = KeyRecord("PData00", 99);
  std::string config = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>";
  // Express key 0 types Shift+Z while held; the pen buttons do nothing.
  config += Hid2DeviceElement(kChordTablet, noAction + KeyRecord("PData01", 99) + KeyRecord("PData02", 99),
                          KeyRecord("KData00", 7, "{SHIFT}z") + KeyRecord("KData01", 99) + KeyRecord("KData02", 99));
  config += Hid2DeviceElement(kRunTablet, noAction + KeyRecord("PData01", 40, "", kTargets[3]) + KeyRecord("PData02", 99),
                          KeyRecord("KData00", 40, "", kTargets[0]) + KeyRecord("KData01", 40, "", kTargets[1]) +
                              KeyRecord("KData02", 40, "", kTargets[2]));
  return config + "</Config>\n";
}

bool Down(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

class TabletReleaseTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_Settings = new UserSettingsFolder(UserSettings()); }
  static void TearDownTestSuite() {
    delete s_Settings;
    s_Settings = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(m_Service.Start());
    ASSERT_TRUE(m_Window.Activate());
    m_Window.Take(0, 0);
  }

  void PlugChordTablet(const std::string& name) {
    ScriptedTablet tablet = ScriptedTablet::Family(name, "hid2");
    tablet.Description.ProductId = kChordTablet;
    ASSERT_TRUE(m_Service.Plug(tablet));
  }

  // Plays one report and waits until the tablet's processing thread took it.
  void Play(const std::string& name, const std::vector<uint8_t>& report) {
    const uint32_t before = Reports(name);
    ASSERT_TRUE(m_Service.Play(name, report));
    ASSERT_TRUE(PumpUntil([&] { return Reports(name) > before; }, 5000));
  }
  uint32_t Reports(const std::string& name) {
    (void)name;  // each test has one tablet plugged in at a time
    std::vector<ListedTablet> list = m_Service.List();
    return list.empty() ? 0 : list[0].Number("reports");
  }

  void HoldChord(const std::string& name) {
    Play(name, {0x02, 0x80, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // express key 0 down
    EXPECT_EQ(m_Window.Take(2), "D16 D90");
    EXPECT_TRUE(Down(VK_SHIFT));
    EXPECT_TRUE(Down('Z'));
  }

  // The pen over the middle of this process's window, then touching.
  void StartStroke(const std::string& name) {
    RECT r;
    GetWindowRect(m_Window.Handle(), &r);
    const uint16_t x = static_cast<uint16_t>((r.left + r.right) / 2 * int64_t{kMaxX} / GetSystemMetrics(SM_CXSCREEN));
    const uint16_t y = static_cast<uint16_t>((r.top + r.bottom) / 2 * int64_t{kMaxY} / GetSystemMetrics(SM_CYSCREEN));
    for (uint8_t status : {0xA0, 0xA0, 0xA1}) {
      const uint16_t pressure = (status & 1) ? 0x0800 : 0;
      Play(name, {0x02, status, static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(y),
                  static_cast<uint8_t>(y >> 8), static_cast<uint8_t>(pressure), static_cast<uint8_t>(pressure >> 8),
                  0, 0, 0, 0});
    }
    // The first report in range lets go of the button before the tip presses it.
    EXPECT_EQ(m_Window.Take(2), "L- L+");
    EXPECT_TRUE(Down(VK_LBUTTON));
  }

  static inline UserSettingsFolder* s_Settings = nullptr;
  ScriptedService m_Service;
  // Kept for the whole run: Wine takes seconds to destroy a visible window.
  TestWindow& m_Window = test::KeptWindow(L"CorvReleaseTarget", L"release target", 100, 100);
};

TEST_F(TabletReleaseTest, UnpluggingLetsGoOfAHeldChordButNotOfTheUsersKeys) {
  // A key the user holds on the keyboard.
  INPUT user = {};
  user.type = INPUT_KEYBOARD;
  user.ki.wVk = 'Q';
  SendInput(1, &user, sizeof user);
  EXPECT_EQ(m_Window.Take(1), "D81");

  PlugChordTablet("chord");
  HoldChord("chord");
  ASSERT_TRUE(m_Service.Unplug("chord"));
  EXPECT_EQ(m_Window.Take(2), "U90 U16");
  EXPECT_FALSE(Down(VK_SHIFT));
  EXPECT_FALSE(Down('Z'));
  EXPECT_TRUE(Down('Q'));

  user.ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(1, &user, sizeof user);
  EXPECT_EQ(m_Window.Take(1), "U81");
  EXPECT_TRUE(m_Service.Quit());
  EXPECT_EQ(m_Window.Take(0, 300), "");  // nothing is let go of twice
}

TEST_F(TabletReleaseTest, UnpluggingDuringAStrokeEndsItInTheWindowUnderThePen) {
  PlugChordTablet("stroke");
  StartStroke("stroke");
  ASSERT_TRUE(m_Service.Unplug("stroke"));
  EXPECT_EQ(m_Window.Take(1), "L-");
  EXPECT_FALSE(Down(VK_LBUTTON));
  EXPECT_TRUE(m_Service.Quit());
  EXPECT_EQ(m_Window.Take(0, 300), "");
}

TEST_F(TabletReleaseTest, QuittingTheServiceLetsGoOfTheChordAndTheStroke) {
  PlugChordTablet("both");
  StartStroke("both");
  HoldChord("both");
  ASSERT_TRUE(m_Service.Quit());
  // The buttons first, then the keys, the last pressed first.
  EXPECT_EQ(m_Window.Take(3), "L- U90 U16");
  EXPECT_FALSE(Down(VK_LBUTTON));
  EXPECT_FALSE(Down(VK_SHIFT));
  EXPECT_FALSE(Down('Z'));
}

TEST_F(TabletReleaseTest, ExitMessageLetsGoOfTheChordBeforeTheProcessEnds) {
  ASSERT_TRUE(m_Service.SetAdmin(false));  // only then does the service obey it
  PlugChordTablet("exit");
  HoldChord("exit");
  HWND window = FindWindowW(L"EVENT_MONITOR_APP", nullptr);
  ASSERT_NE(window, nullptr);
  PostMessageW(window, WM_SERVICE_EXIT, 0, 0);
  EXPECT_EQ(m_Service.WaitForExit(5000), 0u);
  EXPECT_EQ(m_Window.Take(2), "U90 U16");
  EXPECT_FALSE(Down(VK_SHIFT));
  EXPECT_FALSE(Down('Z'));
}

TEST_F(TabletReleaseTest, RunKeysOpenTheirTargetsAsTheDesktopUser) {
  ScriptedTablet tablet = ScriptedTablet::Family("run", "hid2");
  tablet.Description.ProductId = kRunTablet;
  ASSERT_TRUE(m_Service.Plug(tablet));
  const size_t before = m_Service.Launches().size();  // the settings application
  for (uint8_t key : {0x80, 0x40, 0x20}) {           // express keys 0, 1, 2
    Play("run", {0x02, 0x80, key, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Play("run", {0x02, 0x80, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  }
  for (uint8_t status : {0xA0, 0xA2, 0xA0, 0xC0}) {  // the lower barrel button pressed once
    Play("run", {0x02, status, 0, 0x10, 0, 0x10, 0, 0, 0, 0, 0, 0});
  }

  wchar_t windows[MAX_PATH] = {};
  GetWindowsDirectoryW(windows, MAX_PATH);
  const std::wstring shell = std::wstring(windows) + L"\\explorer.exe";
  std::vector<std::string> launches = m_Service.Launches();
  ASSERT_EQ(launches.size(), before + 4);
  for (size_t i = 0; i < 4; ++i) {
    const std::string& launch = launches[before + i];
    SCOPED_TRACE(launch);
    ASSERT_EQ(launch.rfind("desktop-user ", 0), 0u);
    // The recorded command line, split as the started shell splits it.
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(Widen(launch.substr(13)).c_str(), &count);
    ASSERT_NE(arguments, nullptr);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(lstrcmpiW(arguments[0], shell.c_str()), 0);
    EXPECT_EQ(std::wstring(arguments[1]), Widen(kTargets[i]));
    LocalFree(arguments);
  }
}

}  // namespace
}  // namespace corv::testing
