/*
 * Stands in for process launching by appending each request as one line of text to a list under a
 * mutex, and hands out one process-wide launcher and administrator check, created on first use.
 */
#include "service/scripted/ScriptedSeams.h"

namespace corv::scripted {

void RecordingLauncher::Open(const std::u16string& file, const std::u16string& parameters) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_Launches.push_back(file + u" " + parameters);
}

void RecordingLauncher::StartAsDesktopUser(const std::u16string&, const std::u16string& commandLine) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_Launches.push_back(u"desktop-user " + commandLine);
}

// Returns a copy, so the caller can walk it while other threads record.
std::vector<std::u16string> RecordingLauncher::Launches() {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Launches;
}

RecordingLauncher& ScriptedLauncher() {
  static RecordingLauncher launcher;
  return launcher;
}

ScriptedAdminCheck& ScriptedAdmin() {
  static ScriptedAdminCheck check;
  return check;
}

}  // namespace corv::scripted
