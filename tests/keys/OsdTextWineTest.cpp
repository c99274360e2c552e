// On-screen texts reach a real "MsgDisplay" window of another process by
// WM_COPYDATA, and a hung message bar does not hold the sender.
#include <gtest/gtest.h>

#include <cstdio>

#include "service/OsdText.h"
#include "tests/keys/TestWindow.h"

namespace corv {
namespace {

using test::PumpUntil;

// Runs the helper program as a message bar for the lifetime of the object and gives access to the
// log it writes. The constructor reports no failure, so a test first asserts that a "MsgDisplay"
// window exists.
class MessageBarProcess {
 public:
  explicit MessageBarProcess(bool hang) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    LogPath = std::wstring(temp) + L"corv-keys-osd.log";
    DeleteFileW(LogPath.c_str());
    const std::wstring program = test::ExeFolder() + L"keys_window_helper.exe";
    std::wstring command = L"\"" + program + L"\" msgdisplay \"" + LogPath + L"\"" + (hang ? L" hang" : L"");
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    // CreateProcessW may write to the command line, hence the mutable string.
    if (CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &m_Process)) {
      CloseHandle(m_Process.hThread);
      PumpUntil([] { return FindWindowW(L"MsgDisplay", nullptr) != nullptr; });
    }
  }
  // The process must be gone before the log is deleted, because Windows refuses to delete a file
  // that another process holds open without delete sharing.
  ~MessageBarProcess() {
    if (m_Process.hProcess) {
      TerminateProcess(m_Process.hProcess, 0);
      WaitForSingleObject(m_Process.hProcess, 5000);
      CloseHandle(m_Process.hProcess);
    }
    DeleteFileW(LogPath.c_str());
  }
  std::string Log() const {
    std::string text;
    if (FILE* log = _wfopen(LogPath.c_str(), L"rb")) {
      char buffer[512];
      size_t n;
      while ((n = std::fread(buffer, 1, sizeof(buffer), log)) > 0) text.append(buffer, n);
      std::fclose(log);
    }
    return text;
  }

  std::wstring LogPath;

 private:
  PROCESS_INFORMATION m_Process = {};
};

TEST(OsdText, DeliveredByCopyDataWithItsTerminator) {
  EXPECT_FALSE(SendOsdText(u"penmode"));  // no message bar yet
  MessageBarProcess bar(false);
  ASSERT_NE(FindWindowW(L"MsgDisplay", nullptr), nullptr);
  // The expected sizes count the terminator: nine letters make 10 units or 20 bytes, the next text
  // has 15 units plus one or 32 bytes, and the empty text still carries 2 bytes.
  EXPECT_TRUE(SendOsdText(u"erasemode"));
  EXPECT_TRUE(SendOsdText(u"{CTRL}z&{CTRL}\u00e4"));
  EXPECT_TRUE(SendOsdText(u""));
  // text|dwData|cbData (two bytes a unit, terminator included)
  EXPECT_EQ(bar.Log(), "erasemode|0|20\n{CTRL}z&{CTRL}\xc3\xa4|0|32\n|0|2\n");
}

TEST(OsdText, AHungMessageBarDoesNotStallTheSender) {
  MessageBarProcess bar(true);
  ASSERT_NE(FindWindowW(L"MsgDisplay", nullptr), nullptr);
  // The unsigned difference stays right even when the tick counter wraps to zero between the two
  // readings.
  const DWORD start = GetTickCount();
  EXPECT_FALSE(SendOsdText(u"wheel"));
  EXPECT_LT(GetTickCount() - start, 2000u);
}

}  // namespace
}  // namespace corv
