// The settings environment of the scripted-tablet service: the real program
// folder, but the user's folder is this process's own application-data
// folder (or CORV_SETTINGS_APPDATA when set), so start-up never waits for a
// desktop shell that a test machine may not run.
#pragma once

#include "service/store/SettingsEnvironment.h"

namespace corv::scripted {

class ScriptedSettingsEnvironment : public SettingsEnvironment {
 public:
  std::wstring ProgramFolder() override { return m_System.ProgramFolder(); }
  uint32_t MajorVersion() override { return m_System.MajorVersion(); }
  std::wstring DesktopUserAppData() override;
  bool BeginUserWrite() override { return true; }
  void EndUserWrite() override {}

 private:
  SystemSettingsEnvironment m_System{false};
};

ScriptedSettingsEnvironment& ScriptedSettings();

}  // namespace corv::scripted
