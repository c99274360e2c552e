// The process launcher and administrator check of the scripted-tablet
// service: nothing is started, the answer is what a test sets.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "service/AdminCheck.h"
#include "service/keys/ProcessLauncher.h"

namespace corv::scripted {

class RecordingLauncher : public ProcessLauncher {
 public:
  void Open(const std::u16string& file, const std::u16string& parameters) override;
  // Recorded as "desktop-user <command line>".
  void StartAsDesktopUser(const std::u16string& program, const std::u16string& commandLine) override;
  std::vector<std::u16string> Launches();

 private:
  std::mutex m_Lock;
  std::vector<std::u16string> m_Launches;
};

class ScriptedAdminCheck : public AdminCheck {
 public:
  bool IsAdmin() override { return m_IsAdmin; }
  std::atomic<bool> m_IsAdmin{true};  // as in a Wine prefix
};

RecordingLauncher& ScriptedLauncher();
ScriptedAdminCheck& ScriptedAdmin();

}  // namespace corv::scripted
