#include "shared/win/UserObjectSecurity.h"

#include <sddl.h>

#include <string>

namespace corv {
namespace {

// The SID of the user the process runs as (the same user whether elevated or not).
std::wstring TokenUserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  std::wstring text;
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  if (size > 0 && size < 4096) {
    alignas(8) BYTE buffer[4096];
    LPWSTR sid = nullptr;
    if (GetTokenInformation(token, TokenUser, buffer, size, &size) &&
        ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &sid)) {
      text = sid;
      LocalFree(sid);
    }
  }
  CloseHandle(token);
  return text;
}

}  // namespace

UserObjectSecurity::UserObjectSecurity() {
  const std::wstring user = TokenUserSid();
  if (user.empty()) return;
  const std::wstring sddl = L"D:(A;;GA;;;SY)(A;;GA;;;BA)(A;;GA;;;" + user + L")";
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &m_Descriptor, nullptr)) {
    m_Descriptor = nullptr;
    return;
  }
  m_Attributes.nLength = sizeof m_Attributes;
  m_Attributes.lpSecurityDescriptor = m_Descriptor;
  m_Attributes.bInheritHandle = FALSE;
}

UserObjectSecurity::~UserObjectSecurity() {
  if (m_Descriptor != nullptr) LocalFree(m_Descriptor);
}

}  // namespace corv
