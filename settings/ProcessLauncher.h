// Starting another program goes through this seam, so tests can see "would
// start Corvenna" without starting it.
#pragma once

#include <string>

namespace corv {

class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  // Opens the program at path with the shell verb "open", shown normally.
  virtual bool Open(const std::wstring& path, const std::wstring& arguments) = 0;
};

class ShellProcessLauncher : public ProcessLauncher {
 public:
  bool Open(const std::wstring& path, const std::wstring& arguments) override;
};

// "Corvenna.exe" in the settings application's own folder.
std::wstring DriverServicePath();

}  // namespace corv
