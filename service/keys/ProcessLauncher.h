// The seam through which the service starts other programs (the settings
// application, a "run" key's target), so that tests see what would be
// started without starting it.
#pragma once

#include <string>

namespace corv {

class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  // Opens a program file with parameters; the outcome is not reported.
  virtual void Open(const std::u16string& file, const std::u16string& parameters) = 0;
  // Starts a program with the given command line for the user at the
  // desktop, never with the service's administrator rights (used when the
  // service has them).
  virtual void StartAsDesktopUser(const std::u16string& program, const std::u16string& commandLine) = 0;
};

// Opens with ShellExecuteW ("open", SW_SHOWNORMAL).
class ShellProcessLauncher : public ProcessLauncher {
 public:
  void Open(const std::u16string& file, const std::u16string& parameters) override;
  // Starts it with the desktop shell's token; nothing when there is no shell.
  void StartAsDesktopUser(const std::u16string& program, const std::u16string& commandLine) override;
};

ProcessLauncher& Launcher();
void SetLauncher(ProcessLauncher* launcher);

// Opens a document, folder, web address or program for the user at the
// desktop: the desktop shell, started as that user, opens the target, which
// it gets as one argument. An empty target opens nothing.
void OpenAsDesktopUser(const std::u16string& target);

// Opens "Lantrel.exe" from the service's own folder with the parameters;
// false (nothing opened) when that folder cannot be read.
bool OpenSettingsApplicationProgram(const std::u16string& parameters);
// Starts the settings application with "-show".
void LaunchSettingApplication();

}  // namespace corv
