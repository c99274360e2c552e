// The foreground classifier and the profile choice against real windows: of
// the test process for the class rules, of a helper process started from a
// folder of a telling name for the path rules.
#include <gtest/gtest.h>

#include "service/keys/ForegroundClassifier.h"
#include "service/keys/core/ApplicationCode.h"
#include "service/keys/core/KeyDispatcher.h"
#include "service/keys/core/ProfileSelection.h"
#include "tests/service/keys/ScriptedKeyHost.h"
#include "tests/service/keys/TestWindow.h"

namespace corv {
namespace {

using test::PumpUntil;
using test::TestWindow;

// Keeps the cursor over a plain window so the title rule sees no program name.
class ForegroundTest : public testing::Test {
 protected:
  // A failed assertion here keeps the test body from running, since the title rule could then see
  // whatever window lies under the cursor.
  void SetUp() override { ASSERT_TRUE(parking.Activate()); }
  // Held by reference: the fixture neither creates a window of its own nor destroys this one at
  // the end of a test.
  TestWindow& parking = test::KeptWindow(L"KeysParkingWindow", L"parking", 900, 600);
};

// Returns -1 when the window does not reach the foreground while PumpUntil waits. The window lives
// until the function returns, so it is still in front during the classification and gone before
// the next call.
int32_t ClassifyWindowOfClass(const wchar_t* className) {
  // Hidden: it only has to be the foreground window, and hidden ones go fast.
  TestWindow window(className, L"window", 100, 100, false);
  // The result is not looked at, because the poll below on the actual foreground window decides.
  SetForegroundWindow(window.Handle());
  if (!PumpUntil([&] { return GetForegroundWindow() == window.Handle(); })) return -1;
  return ClassifyForegroundApplication();
}

TEST_F(ForegroundTest, ClassRulesOnRealWindows) {
  struct Case {
    const wchar_t* Class;
    int32_t Expected;
  } const cases[] = {
      {L"sfl_window_class", APP_SFL_WINDOW},
      {L"sflRootWindow", APP_SFL_ROOT_WINDOW},
      {L"HwndWrapper", APP_PPT_FRAME},
      {L"Photoshop", APP_PHOTOSHOP_OTHER},  // the test's path names no version
      {L"ApplicationFrameWindow", APP_APPLICATION_FRAME},
      {L"WindowsForms10.Window.8.app.0.30495d1_r6_ad1", APP_WINFORMS_30495D1},
      {L"OpusApp", APP_OPUS_APP},
      {L"XLMAIN", APP_XLMAIN},
      {L"classFoxitReader", APP_FOXIT_READER},
      {L"742DEA58-ED6B-4402-BC11-20DFC6D08040", APP_GUID_WINDOW},
      {L"QWidget", APP_OTHER},
      {L"Canvas of Krita", APP_LISTED_PAINTER},
      {L"KeysPlainWindow", APP_OTHER},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClassifyWindowOfClass(c.Class), c.Expected) << std::string(c.Class, c.Class + wcslen(c.Class));
  }
}

// The first check has to run before the frame window is created; that window then lives to the end
// of the test, so the same class gets the other code.
TEST_F(ForegroundTest, ScreenClassCountsOnlyWithAFrameWindow) {
  EXPECT_EQ(ClassifyWindowOfClass(L"screenClass"), APP_OTHER);
  TestWindow frame(L"PPTFrameClass", L"frame", 50, 50, false);
  EXPECT_EQ(ClassifyWindowOfClass(L"screenClass"), APP_PPT_SCREEN);
}

TEST_F(ForegroundTest, SflWindowIsLookedForOnlyForUnknownClasses) {
  {
    // The inner scope destroys this window at its closing brace, so the checks after it run with
    // no such window on the desktop.
    TestWindow sfl(L"sfl_window_class", L"sfl", 50, 50, false);
    EXPECT_EQ(ClassifyWindowOfClass(L"KeysPlainWindow"), APP_OTHER);
    EXPECT_TRUE(SflWindowPresent());
  }
  // A recognised class leaves the flag alone, even after the window is gone.
  EXPECT_EQ(ClassifyWindowOfClass(L"XLMAIN"), APP_XLMAIN);
  EXPECT_TRUE(SflWindowPresent());
  // An unknown class makes the classifier look again, and only this fresh look clears the flag.
  EXPECT_EQ(ClassifyWindowOfClass(L"KeysPlainWindow"), APP_OTHER);
  EXPECT_FALSE(SflWindowPresent());
}

TEST_F(ForegroundTest, TitleUnderTheCursorNamesKrita) {
  // No class rule knows KeysCanvasWindow, which leaves the title to give the code.
  TestWindow& canvas = test::KeptWindow(L"KeysCanvasWindow", L"Untitled [KRITA]", 300, 300);
  ASSERT_TRUE(canvas.Activate());
  EXPECT_EQ(ClassifyForegroundApplication(), APP_KRITA);
}

// A copy of the helper program in a folder of the given name, with a
// foreground window of the given class.
class HelperProcess {
 public:
  // Failures are not reported from here: a failed copy or start, or a window that stays behind,
  // shows up as InForeground() returning false, so tests assert that first.
  HelperProcess(const std::wstring& folderName, const std::wstring& className) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring root = std::wstring(temp) + L"corv-keys\\";
    // Fails harmlessly when the folder is left from an earlier run, as the destructor deletes only
    // the program file.
    CreateDirectoryW(root.c_str(), nullptr);
    const std::wstring folder = root + folderName + L"\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    Path = folder + L"keys_window_helper.exe";
    CopyFileW((test::ExeFolder() + L"keys_window_helper.exe").c_str(), Path.c_str(), FALSE);
    // Both names are quoted because they may hold spaces, as in "Paintstorm Studio"; unquoted, the
    // helper would see the folder name split into two arguments.
    std::wstring command = L"\"" + Path + L"\" window \"" + className + L"\" helper";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    // CreateProcessW may write into its command line, so it gets the string's own mutable buffer.
    if (CreateProcessW(Path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &m_Process)) {
      CloseHandle(m_Process.hThread);
      PumpUntil([&] {
        DWORD owner = 0;
        GetWindowThreadProcessId(GetForegroundWindow(), &owner);
        return owner == m_Process.dwProcessId;
      });
    }
  }
  ~HelperProcess() {
    // The handle is null if the process never started, and then only the file is left to remove.
    if (m_Process.hProcess) {
      TerminateProcess(m_Process.hProcess, 0);
      // Termination is asynchronous and Windows does not delete the file of a running program, so
      // the process has to be gone before DeleteFileW.
      WaitForSingleObject(m_Process.hProcess, 5000);
      CloseHandle(m_Process.hProcess);
    }
    DeleteFileW(Path.c_str());
  }
  bool InForeground() const {
    DWORD owner = 0;
    GetWindowThreadProcessId(GetForegroundWindow(), &owner);
    // The handle is tested too: if the start failed, the stored id is 0 and would equal the owner
    // id of 0 left when there is no foreground window.
    return m_Process.hProcess && owner == m_Process.dwProcessId;
  }

  std::wstring Path;

 private:
  PROCESS_INFORMATION m_Process = {};
};

// The program file has the same name in every row, so the folder is the only telling part of the
// path. "Plain Tools" shows that MainWindow alone decides nothing.
TEST_F(ForegroundTest, PathRulesReadTheForegroundProcess) {
  struct Case {
    const wchar_t* Folder;
    const wchar_t* Class;
    int32_t Expected;
  } const cases[] = {
      {L"Paintstorm Studio", L"MainWindow", APP_PAINTSTORM},
      {L"Krita (x64)", L"Qt5QWindowIcon", APP_KRITA},
      {L"Adobe Photoshop 2022", L"Photoshop", APP_PHOTOSHOP_2022},
      {L"WPS Office", L"KeysPlainWindow", APP_WPS_OFFICE},
      {L"Plain Tools", L"MainWindow", APP_OTHER},
  };
  for (const auto& c : cases) {
    // Destroyed at the end of each round, so one row's process is gone before the next one starts.
    HelperProcess helper(c.Folder, c.Class);
    ASSERT_TRUE(helper.InForeground());
    EXPECT_EQ(ClassifyForegroundApplication(), c.Expected) << std::string(c.Folder, c.Folder + wcslen(c.Folder));
  }
}

TEST_F(ForegroundTest, ProfileOfTheForegroundProgramServesItsKeys) {
  HelperProcess helper(L"Some Paint", L"KeysPlainWindow");
  ASSERT_TRUE(helper.InForeground());
  const std::u16string path = ForegroundProcessPath();
  EXPECT_TRUE(SamePath(path, std::u16string(helper.Path.begin(), helper.Path.end())))
      << std::string(path.begin(), path.end());

  KeyFunction zero;
  zero.FunctionCode = FUNC_WHEEL_FORWARD;
  KeyFunction own;
  own.FunctionCode = FUNC_WHEEL_BACKWARD;
  ProfileList profiles(3);
  profiles[1].ApplicationPath = u"C:\\Other\\other.exe";
  std::u16string upper;
  // Raises ASCII letters only ('a', 97, becomes 'A', 65), so the stored path differs from the real
  // one in case and the match has to ignore it.
  for (wchar_t c : helper.Path) upper.push_back(static_cast<char16_t>(c >= L'a' && c <= L'z' ? c - 32 : c));
  profiles[2].ApplicationPath = upper;
  // Opposite wheel directions tell the profiles apart in the output: W120 means profile 0 ran,
  // W-120 means the helper's.
  profiles[0].List(KeyCategory::Hotkey) = {zero};
  profiles[2].List(KeyCategory::Hotkey) = {own};
  EXPECT_EQ(SelectProfileIndex(profiles, path), 2);

  // Through the dispatcher with the real foreground lookup.
  class Host : public test::ScriptedKeyHost {
   public:
    // The corv:: prefix is needed: the bare name would find this member and call itself without
    // end.
    std::u16string ForegroundProcessPath() override { return corv::ForegroundProcessPath(); }
  } host;
  std::mutex lock;
  KeyDispatcher dispatcher;
  // The last number is the key state, 1 for a press and 0 for a release.
  dispatcher.Dispatch(profiles, lock, KeyCategory::Hotkey, 0, 1, host);
  EXPECT_EQ(host.Sink.Take(), "W-120");
  ASSERT_TRUE(parking.Activate());  // another program in front: profile 0
  dispatcher.Dispatch(profiles, lock, KeyCategory::Hotkey, 0, 0, host);
  EXPECT_EQ(host.Sink.Take(), "W-120");  // the release keeps the press's record
  // A new press looks at the foreground again; the test's own path matches no profile, so profile
  // 0 answers.
  dispatcher.Dispatch(profiles, lock, KeyCategory::Hotkey, 0, 1, host);
  EXPECT_EQ(host.Sink.Take(), "W120");
}

}  // namespace
}  // namespace corv
