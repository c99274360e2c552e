/*
 * Opens programs through the Windows shell and builds the driver service's path.
 */
#include "settings/ProcessLauncher.h"

#include <windows.h>
#include <shellapi.h>

#include "settings/ui/UiText.h"

namespace corv {

bool ShellProcessLauncher::Open(const std::wstring& path, const std::wstring& arguments) {
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", path.c_str(),
                                         arguments.empty() ? nullptr : arguments.c_str(), nullptr,
                                         SW_SHOWNORMAL);
  // ShellExecuteW reports success as a value above 32; lower ones are error codes, such as 2 for a
  // missing file.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

std::wstring DriverServicePath() { return ui::AppFolder() + L"\\Corvenna.exe"; }

}  // namespace corv
