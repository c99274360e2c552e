#include "service/keys/ProcessLauncher.h"

#include <windows.h>
#include <shellapi.h>

#include "service/keys/DesktopUserStart.h"

namespace corv {

namespace {
ShellProcessLauncher g_ShellLauncher;
ProcessLauncher* g_Launcher = &g_ShellLauncher;
}  // namespace

void ShellProcessLauncher::Open(const std::u16string& file, const std::u16string& parameters) {
  ShellExecuteW(nullptr, L"open", reinterpret_cast<const wchar_t*>(file.c_str()),
                reinterpret_cast<const wchar_t*>(parameters.c_str()), nullptr, SW_SHOWNORMAL);
}

void ShellProcessLauncher::OpenAsDesktopUser(const std::u16string& file) { corv::OpenAsDesktopUser(file); }

ProcessLauncher& Launcher() { return *g_Launcher; }
void SetLauncher(ProcessLauncher* launcher) { g_Launcher = launcher ? launcher : &g_ShellLauncher; }

}  // namespace corv
