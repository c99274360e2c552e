/*
 * Routes program starts through one replaceable launcher. The direct way opens a file with the
 * service's own rights; the other has the desktop shell's program open the target under the
 * shell's token. Neither launcher method returns a result, so a caller cannot tell a failed start
 * from a good one.
 */
#include "service/keys/ProcessLauncher.h"

#include <windows.h>
#include <shellapi.h>

#include "service/keys/DesktopUserStart.h"
#include "service/keys/core/ShellCommandLine.h"
#include "shared/win/ProgramFolder.h"
#include "shared/win/WideText.h"

namespace corv {

namespace {
ShellProcessLauncher g_ShellLauncher;
ProcessLauncher* g_Launcher = &g_ShellLauncher;
}  // namespace

void ShellProcessLauncher::Open(const std::u16string& file, const std::u16string& parameters) {
  ShellExecuteW(nullptr, L"open", Wide(file.c_str()), Wide(parameters.c_str()), nullptr, SW_SHOWNORMAL);
}

void ShellProcessLauncher::StartAsDesktopUser(const std::u16string& program, const std::u16string& commandLine) {
  corv::StartAsDesktopUser(program, commandLine);
}

ProcessLauncher& Launcher() { return *g_Launcher; }
// Null brings back the built-in launcher, so the pointer is never null. A launcher passed in is
// not owned and must outlive its use.
void SetLauncher(ProcessLauncher* launcher) { g_Launcher = launcher ? launcher : &g_ShellLauncher; }

void OpenAsDesktopUser(const std::u16string& target) {
  if (target.empty()) return;
  const std::u16string shell = DesktopShellProgram();
  if (shell.empty()) return;
  Launcher().StartAsDesktopUser(shell, ShellOpenCommandLine(shell, target));
}

bool OpenSettingsApplicationProgram(const std::u16string& parameters) {
  const std::wstring folder = ProgramFolder();
  if (folder.empty()) return false;
  Launcher().Open(FromWide(folder) + u"\\Lantrel.exe", parameters);
  return true;
}

void LaunchSettingApplication() { OpenSettingsApplicationProgram(u"-show"); }

}  // namespace corv
