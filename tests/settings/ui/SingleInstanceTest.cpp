#include <gtest/gtest.h>

#include <string>

#include "WineUiEnvironment.h"
#include "settings/app/LantrelApp.h"
#include "settings/ui/UiText.h"
#include "shared/core/ServiceMessages.h"

using namespace corv;

namespace {

DWORD RunLantrel(const wchar_t* arguments, DWORD timeout) {
  std::wstring command = L"\"" + ui::AppFolder() + L"\\Lantrel.exe\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return 0xFFFFFFFF;
  DWORD code = 0xFFFFFFFE;
  if (WaitForSingleObject(process.hProcess, timeout) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
  else TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

}  // namespace

// This process plays the running copy: it holds the mutex and owns a window
// of class "Lantrel" with an empty title. A second copy must ask it to show
// itself and end without a window of its own.
TEST(SingleInstance, SecondCopyAsksTheFirstToShowItselfAndEnds) {
  CLantrelApp first;
  ASSERT_TRUE(first.EnsureSingleInstance());
  EXPECT_FALSE(CLantrelApp().EnsureSingleInstance());  // a later copy in any process
  MSG stale;
  while (PeekMessageW(&stale, nullptr, WM_SERVICE_MESSAGE, WM_SERVICE_MESSAGE, PM_REMOVE)) {
  }

  HWND window = CreateWindowExW(0, L"Lantrel", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(RunLantrel(L"-show", 15000), 0u);
  MSG message{};
  const bool posted = test::PumpUntil(2000, [&] {
    return PeekMessageW(&message, window, WM_SERVICE_MESSAGE, WM_SERVICE_MESSAGE, PM_REMOVE) != FALSE;
  });
  ASSERT_TRUE(posted);
  EXPECT_EQ(message.wParam, static_cast<WPARAM>(ShowSettingsWindow));
  DestroyWindow(window);

  // Without a window to find, the second copy just ends.
  EXPECT_EQ(RunLantrel(L"", 15000), 0u);
  first.ExitInstance();
}
