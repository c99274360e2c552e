#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WineUiEnvironment.h"
#include "settings/ui/skin/PictureCache.h"
#include "shared/win/ScopedHandle.h"
#include "tests/support/WaitUntil.h"

namespace corv::test {
namespace {

std::vector<DWORD> ThreadIds() {
  std::vector<DWORD> ids;
  const ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (!snapshot) return ids;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ids.push_back(entry.th32ThreadID);
  }
  return ids;
}

// Runs in a process of its own (below): there no other test has used or
// ended the picture thread yet.
TEST(WineUiEnvironment, DISABLED_PictureThreadEndsWithTheTearDown) {
  WineUiEnvironment environment;  // a GDI+ session of its own on top of the executable's
  environment.SetUp();
  const std::vector<DWORD> before = ThreadIds();
  // Enough work that the thread is still busy when the tear-down comes.
  ui::MakeAhead({{188, 1212, 1066}, {189, 1512, 1138}, {192, 1212, 1066}, {194, 1212, 1066},
                 {191, 1212, 1066}, {193, 1212, 1066}, {287, 1212, 1066}, {298, 1212, 1066}});
  ScopedHandle pictureThread;
  ASSERT_TRUE(WaitUntil([&] {
    for (DWORD id : ThreadIds()) {
      if (std::find(before.begin(), before.end(), id) == before.end()) {
        pictureThread.reset(OpenThread(SYNCHRONIZE, FALSE, id));
        return pictureThread.valid();
      }
    }
    return false;
  }, 5000)) << "no picture thread started";
  environment.TearDown();
  EXPECT_EQ(WaitForSingleObject(pictureThread.get(), 0), WAIT_OBJECT_0) << "the picture thread outlived the tear-down";
}

// A test executable ends GDI+ in its environment's tear-down; a picture the
// picture thread still makes then would use GDI+ after it has gone.
TEST(WineUiEnvironment, TearDownEndsThePictureThreadBeforeGdiplus) {
  wchar_t self[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  std::wstring command = L"\"" + std::wstring(self) +
                         L"\" --gtest_also_run_disabled_tests"
                         L" --gtest_filter=WineUiEnvironment.DISABLED_PictureThreadEndsWithTheTearDown";
  STARTUPINFOW startup{sizeof startup};
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &process));
  const ScopedHandle processHandle(process.hProcess), threadHandle(process.hThread);
  ASSERT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
  DWORD exitCode = 1;
  GetExitCodeProcess(process.hProcess, &exitCode);
  EXPECT_EQ(exitCode, 0u) << "the picture thread outlived the tear-down (see the output above)";
}

}  // namespace
}  // namespace corv::test
