// What the settings store asks of the system: where the program is, which
// Windows version runs, where the desktop user's application data is, and
// how to write into that user's folder. The system form is used by the
// service; tests give a scripted one.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "shared/win/ScopedHandle.h"

namespace corv {

class SettingsEnvironment {
 public:
  virtual ~SettingsEnvironment() = default;
  // Corvenna's folder, without a trailing backslash.
  virtual std::wstring ProgramFolder() = 0;
  // The major version: the low byte of the system version.
  virtual uint32_t MajorVersion() = 0;
  // The desktop user's roaming application-data folder; empty when it cannot
  // be found. May wait for the desktop shell to start.
  virtual std::wstring DesktopUserAppData() = 0;
  // Writes into the user's folder run between these two on one thread. An
  // administrator service writes as the desktop user, so that a link placed
  // in that folder cannot send the write where the user may not write;
  // BeginUserWrite is false when that is impossible, and nothing is written.
  virtual bool BeginUserWrite() = 0;
  virtual void EndUserWrite() = 0;
};

class SystemSettingsEnvironment : public SettingsEnvironment {
 public:
  // `isAdmin`: the service runs with administrator rights, so writes into
  // the user's folder are made as the desktop user.
  explicit SystemSettingsEnvironment(bool isAdmin);
  ~SystemSettingsEnvironment() override;
  SystemSettingsEnvironment(const SystemSettingsEnvironment&) = delete;
  SystemSettingsEnvironment& operator=(const SystemSettingsEnvironment&) = delete;

  std::wstring ProgramFolder() override;
  uint32_t MajorVersion() override;
  std::wstring DesktopUserAppData() override;
  bool BeginUserWrite() override;
  void EndUserWrite() override;

 private:
  bool m_IsAdmin;
  ScopedHandle m_UserToken;  // the desktop user's, kept for writing as that user
  bool m_Impersonating = false;
};

// Runs one write into the user's folder as BeginUserWrite / EndUserWrite.
class UserWriteScope {
 public:
  explicit UserWriteScope(SettingsEnvironment& environment)
      : m_Environment(environment), m_Allowed(environment.BeginUserWrite()) {}
  ~UserWriteScope() {
    if (m_Allowed) m_Environment.EndUserWrite();
  }
  UserWriteScope(const UserWriteScope&) = delete;
  UserWriteScope& operator=(const UserWriteScope&) = delete;
  bool Allowed() const { return m_Allowed; }

 private:
  SettingsEnvironment& m_Environment;
  bool m_Allowed;
};

}  // namespace corv
