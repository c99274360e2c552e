#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <future>
#include <string>

#include "shared/win/IsUserAdmin.h"
#include "shared/win/ShellUserToken.h"
#include "tests/xml/TempFolder.h"

namespace corv {
namespace {

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L'\\'));
}

bool ProcessRuns(const wchar_t* exeName) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof(entry);
  bool found = false;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry)) {
    found = CompareStringOrdinal(entry.szExeFile, -1, exeName, -1, TRUE) == CSTR_EQUAL;
  }
  CloseHandle(snapshot);
  return found;
}

// The waiting helper program, copied under the name a test looks for and
// ended with the test.
class FakeShell {
 public:
  FakeShell(const test::TempFolder& folder, const std::wstring& exeName) {
    std::wstring copy = folder.File(exeName);
    if (!CopyFileW((ProgramFolder() + L"\\corv_fake_shell.exe").c_str(), copy.c_str(), FALSE)) return;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    std::wstring commandLine = L"\"" + copy + L"\"";
    if (CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &m_Process)) {
      CloseHandle(m_Process.hThread);
      m_Started = true;
    }
  }
  ~FakeShell() {
    if (!m_Started) return;
    TerminateProcess(m_Process.hProcess, 0);
    WaitForSingleObject(m_Process.hProcess, 5000);
    CloseHandle(m_Process.hProcess);
  }
  bool Started() const { return m_Started; }

 private:
  PROCESS_INFORMATION m_Process = {};
  bool m_Started = false;
};

bool TokenHasUser(HANDLE token) {
  DWORD needed = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &needed);
  if (needed == 0) return false;
  std::string buffer(needed, '\0');
  return GetTokenInformation(token, TokenUser, buffer.data(), needed, &needed) != FALSE;
}

TEST(ShellUserToken, WaitsUntilTheShellProcessExistsThenOpensItsToken) {
  test::TempFolder folder;
  // A name of its own, so no other process can be found first; the case of
  // the file name differs from the one looked for.
  std::wstring name = L"CorvShell" + std::to_wstring(GetCurrentProcessId()) + L".EXE";
  std::wstring lookedFor = L"corvshell" + std::to_wstring(GetCurrentProcessId()) + L".exe";
  ShellSearch search;
  search.ExeName = lookedFor.c_str();
  search.RetryMs = 50;
  search.Attempts = 200;
  HANDLE token = nullptr;
  auto waiting = std::async(std::launch::async, [&] { return GetShellUserToken(token, search); });
  EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(400)), std::future_status::timeout)
      << "returned before the shell process existed";
  FakeShell shell(folder, name);
  ASSERT_TRUE(shell.Started());
  ASSERT_TRUE(waiting.get());
  ASSERT_NE(token, nullptr);
  EXPECT_TRUE(TokenHasUser(token));
  CloseHandle(token);
}

TEST(ShellUserToken, GivesUpWhenTheAttemptsRunOut) {
  ShellSearch search;
  search.ExeName = L"no-such-shell-process.exe";
  search.RetryMs = 10;
  search.Attempts = 3;
  HANDLE token = INVALID_HANDLE_VALUE;
  EXPECT_FALSE(GetShellUserToken(token, search));
  EXPECT_EQ(token, nullptr);
}

TEST(ShellUserToken, FindsExplorer) {
  test::TempFolder folder;
  // Wine does not always run a shell process; provide one when it is absent.
  std::unique_ptr<FakeShell> shell;
  if (!ProcessRuns(L"explorer.exe")) {
    shell = std::make_unique<FakeShell>(folder, L"explorer.exe");
    ASSERT_TRUE(shell->Started());
  }
  ShellSearch search;
  search.RetryMs = 100;
  search.Attempts = 50;
  HANDLE token = nullptr;
  ASSERT_TRUE(GetShellUserToken(token, search));
  EXPECT_TRUE(TokenHasUser(token));
  CloseHandle(token);
}

TEST(IsUserAdmin, DefaultWinePrefixRunsAsAdministrator) {
  // The check itself is what the service and the Wintab library rely on;
  // under Wine the user is a member of the Administrators group.
  EXPECT_TRUE(IsUserAdmin());
}

}  // namespace
}  // namespace corv
