// Stands in for a driver installer in the update test: when started, it
// leaves "installer-ran.txt" beside itself, so the test sees that an
// installer was started.
#include <windows.h>

#include <string>

#include "shared/win/ProgramFolder.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::wstring marker = corv::ProgramFolder() + L"\\installer-ran.txt";
  HANDLE file = CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return 0;
}
