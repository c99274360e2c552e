// The service's key-function host: programs started through the launcher
// seam (as the desktop user when the service is an administrator), the
// settings application found or started, its messages, and on-screen texts
// sent after the profile lock is released.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "service/keys/ProcessLauncher.h"
#include "service/ServiceGlobals.h"
#include "service/keys/TabletKeyHost.h"
#include "service/pen/core/PenState.h"
#include "service/keys/core/ApplicationCode.h"
#include "service/keys/core/KeyDispatcher.h"
#include "service/keys/core/KeyFunctionRunner.h"
#include "shared/core/ServiceMessages.h"
#include "tests/service/keys/MessageBarProcess.h"
#include "tests/service/keys/TestWindow.h"

namespace corv {
namespace {

using test::PumpUntil;
using test::TestWindow;

class RecordingLauncher : public ProcessLauncher {
 public:
  void Open(const std::u16string& file, const std::u16string& parameters) override {
    Launches.push_back(u"open " + file + u" [" + parameters + u"]");
  }
  void StartAsDesktopUser(const std::u16string& program, const std::u16string& commandLine) override {
    Launches.push_back(u"desktop-user " + program + u" [" + commandLine + u"]");
  }
  std::vector<std::u16string> Launches;
};

KeyFunction Function(int32_t code, std::u16string appPath = u"") {
  KeyFunction f;
  f.FunctionCode = code;
  f.AppPath = std::move(appPath);
  return f;
}

class TabletKeyHostTest : public testing::Test {
 protected:
  void SetUp() override {
    SetLauncher(&launcher);
    saved = Globals().ServiceIsAdmin;
  }
  void TearDown() override {
    SetLauncher(nullptr);
    Globals().ServiceIsAdmin = saved;
    Globals().FineModeOn = 0;
    Globals().OsdTextEnabled = 1;
  }

  RecordingLauncher launcher;
  bool saved = false;
  ProfileList profiles = ProfileList(1);
  std::mutex lock;
  int32_t applicationCode = 0;
  PenState pen;
  KeyDispatcher dispatcher;
  TabletKeyHost host{profiles, lock, applicationCode, pen.EraserMode, pen.DialSelect};
};

TEST_F(TabletKeyHostTest, TargetOpensThroughTheDesktopShellWhenTheServiceIsAdministrator) {
  wchar_t windows[MAX_PATH] = {};
  GetWindowsDirectoryW(windows, MAX_PATH);
  const std::wstring shell = std::wstring(windows) + L"\\explorer.exe";
  const std::u16string shell16(shell.begin(), shell.end());
  Globals().ServiceIsAdmin = true;
  ExecuteFunction(Function(FUNC_RUN, u"C:\\Tools\\Paint.exe"), 1, host);
  ExecuteFunction(Function(FUNC_RUN, u"C:\\Tools\\Paint.exe"), 0, host);
  ExecuteFunction(Function(FUNC_RUN, u""), 1, host);  // no target: nothing opens
  Globals().ServiceIsAdmin = false;
  ExecuteFunction(Function(FUNC_RUN, u"C:\\Tools\\Notes.exe"), 1, host);
  const std::vector<std::u16string> expected = {
      u"desktop-user " + shell16 + u" [\"" + shell16 + u"\" \"C:\\Tools\\Paint.exe\"]",
      u"open C:\\Tools\\Notes.exe []"};
  EXPECT_EQ(launcher.Launches, expected);
}

TEST_F(TabletKeyHostTest, OpenSettingsStartsTheSettingsApplicationWhenItsWindowIsAbsent) {
  const DWORD start = GetTickCount();
  ExecuteFunction(Function(FUNC_OPEN_SETTINGS), 1, host);
  EXPECT_GE(GetTickCount() - start, 190u);  // waits for the window to appear
  const std::wstring folder = test::ExeFolder();
  ASSERT_EQ(launcher.Launches.size(), 1u);
  EXPECT_EQ(launcher.Launches[0], u"open " + std::u16string(folder.begin(), folder.end()) + u"Lantrel.exe []");
}

TEST_F(TabletKeyHostTest, SettingsWindowGetsItsMessages) {
  TestWindow lantrel(L"Lantrel", L"", 700, 100, false);
  ExecuteFunction(Function(FUNC_OPEN_SETTINGS), 1, host);
  ExecuteFunction(Function(FUNC_OPEN_SETTINGS), 0, host);
  ExecuteFunction(Function(FUNC_FINE_MODE), 1, host);
  ExecuteFunction(Function(FUNC_FINE_MODE), 0, host);
  EXPECT_EQ(Globals().FineModeOn, 1);
  // Without a tablet no mapping changes; the message still goes.
  ExecuteFunction(Function(FUNC_DISPLAY_SWITCH), 1, host);
  PumpUntil([&] { return lantrel.Messages.size() >= 4; });
  const std::vector<std::string> expected = {"1:0", "1:0", "6:1", "2:0"};
  EXPECT_EQ(lantrel.Messages, expected);
  EXPECT_TRUE(launcher.Launches.empty());
}

TEST_F(TabletKeyHostTest, DialSwitchShowsTheNewModeOnTheMessageBar) {
  test::MessageBarProcess bar;
  ASSERT_NE(FindWindowW(L"MsgDisplay", nullptr), nullptr);
  profiles[0].List(KeyCategory::Hotkey) = {Function(FUNC_DIAL_SWITCH), Function(FUNC_MODE_SWITCH)};
  profiles[0].List(KeyCategory::Dial) = {Function(FUNC_DIAL_WHEEL), Function(FUNC_NO_ACTION),
                                         Function(FUNC_DIAL_ZOOM), Function(FUNC_NO_ACTION)};
  dispatcher.Dispatch(profiles, lock, KeyCategory::Hotkey, 0, 1, host);
  dispatcher.Dispatch(profiles, lock, KeyCategory::Hotkey, 0, 0, host);
  EXPECT_EQ(profiles[0].DialMode[0], 2u);
  // The switch of the on-screen texts silences the bar.
  Globals().OsdTextEnabled = 0;
  dispatcher.Dispatch(profiles, lock, KeyCategory::Hotkey, 0, 1, host);
  Globals().OsdTextEnabled = 1;
  applicationCode = APP_XLMAIN;  // no tool key to type into the test's windows
  dispatcher.Dispatch(profiles, lock, KeyCategory::Hotkey, 1, 1, host);
  EXPECT_EQ(pen.EraserMode, 1);
  EXPECT_EQ(bar.Log(), "zoom|0|10\nerasemode|0|20\n");
}

// A tablet's host that counts the fine-mode states it tells the settings
// application instead of posting them.
class FineModeCountingHost : public TabletKeyHost {
 public:
  using TabletKeyHost::TabletKeyHost;
  void PostToSettings(uint32_t code, int64_t on) override {
    if (code == FineModeChanged) ++(on != 0 ? TurnedOn : TurnedOff);
  }
  int64_t TurnedOn = 0;
  int64_t TurnedOff = 0;
};

// Two tablets' processing threads pressing their fine-mode keys at the same
// time: every press flips the mode once, none cancels another, and each
// tells the state that press left.
TEST_F(TabletKeyHostTest, FineModePressesOnTwoTabletsAtOnceNeverCancelEachOther) {
  constexpr int kPressesPerTablet = 200000;
  for (int extra : {0, 1}) {
    SCOPED_TRACE(extra ? "odd count" : "even count");
    Globals().FineModeOn = 0;
    PenState pens[2];
    int32_t codes[2] = {};
    std::mutex locks[2];
    ProfileList lists[2] = {ProfileList(1), ProfileList(1)};
    FineModeCountingHost hosts[2] = {{lists[0], locks[0], codes[0], pens[0].EraserMode, pens[0].DialSelect},
                                     {lists[1], locks[1], codes[1], pens[1].EraserMode, pens[1].DialSelect}};
    const KeyFunction press = Function(FUNC_FINE_MODE);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
      threads.emplace_back([&, t] {
        const int presses = kPressesPerTablet + (t == 0 ? extra : 0);
        ++ready;
        while (ready.load() < 2) {
        }
        for (int i = 0; i < presses; ++i) ExecuteFunction(press, 1, hosts[t]);
      });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(Globals().FineModeOn.load(), extra);
    const int64_t on = hosts[0].TurnedOn + hosts[1].TurnedOn;
    const int64_t off = hosts[0].TurnedOff + hosts[1].TurnedOff;
    EXPECT_EQ(on + off, 2 * kPressesPerTablet + extra);
    EXPECT_EQ(on - off, extra);  // the flips alternate: on, off, on ...
  }
}

}  // namespace
}  // namespace corv
