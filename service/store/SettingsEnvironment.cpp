/*
 * Answers the settings store's questions with Windows calls and lets an administrator service
 * write under the desktop user's identity. DesktopUserAppData has to obtain the user's token
 * first: BeginUserWrite impersonates with that kept token and, for an administrator, refuses the
 * write without it.
 */
#include "service/store/SettingsEnvironment.h"

#include <shlobj.h>

#include <cstdio>

#include "shared/win/ShellUserToken.h"
#include "shared/win/ProgramFolder.h"

namespace corv {

SystemSettingsEnvironment::SystemSettingsEnvironment(bool isAdmin) : m_IsAdmin(isAdmin) {}

SystemSettingsEnvironment::~SystemSettingsEnvironment() = default;

std::wstring SystemSettingsEnvironment::ProgramFolder() { return corv::ProgramFolder(); }

uint32_t SystemSettingsEnvironment::MajorVersion() { return LOBYTE(LOWORD(GetVersion())); }

std::wstring SystemSettingsEnvironment::DesktopUserAppData() {
  HANDLE token = nullptr;
  if (!GetShellUserToken(token)) return std::wstring();
  wchar_t folder[MAX_PATH] = {};
  HRESULT result = SHGetFolderPathW(nullptr, CSIDL_APPDATA, token, SHGFP_TYPE_CURRENT, folder);
  // Handed over before the result is checked, so the failure return below does not leak the token.
  m_UserToken.reset(token);
  if (FAILED(result)) return std::wstring();
  return folder;
}

bool SystemSettingsEnvironment::BeginUserWrite() {
  m_Impersonating = false;
  // No impersonation starts here, so m_Impersonating stays false and EndUserWrite reverts nothing.
  if (!m_IsAdmin) return true;  // the service already is the user
  if (!m_UserToken || !ImpersonateLoggedOnUser(m_UserToken.get())) {
    std::printf("cannot write the user settings as the desktop user (error %lu)\n", GetLastError());
    return false;
  }
  m_Impersonating = true;
  return true;
}

void SystemSettingsEnvironment::EndUserWrite() {
  if (m_Impersonating) RevertToSelf();
  m_Impersonating = false;
}

}  // namespace corv
