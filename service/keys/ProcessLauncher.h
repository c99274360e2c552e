// The seam through which the service starts other programs (the settings
// application), so that tests see what would be started without starting it.
#pragma once

#include <string>

namespace corv {

class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  // Opens a program file with parameters; the outcome is not reported.
  virtual void Open(const std::u16string& file, const std::u16string& parameters) = 0;
  // Opens a program file for the user at the desktop, never with the
  // service's administrator rights (used when the service has them).
  virtual void OpenAsDesktopUser(const std::u16string& file) = 0;
};

// Opens with ShellExecuteW ("open", SW_SHOWNORMAL).
class ShellProcessLauncher : public ProcessLauncher {
 public:
  void Open(const std::u16string& file, const std::u16string& parameters) override;
  // Starts it with the desktop shell's token; nothing when there is no shell.
  void OpenAsDesktopUser(const std::u16string& file) override;
};

ProcessLauncher& Launcher();
void SetLauncher(ProcessLauncher* launcher);

}  // namespace corv
