#include "shared/win/UserObjectSecurity.h"

#include <sddl.h>

namespace corv {

namespace {
// System and administrators: all access; interactive users (the desktop
// user's processes): read and write.
constexpr const wchar_t* kUserObjectSddl = L"D:(A;;GA;;;SY)(A;;GA;;;BA)(A;;GRGW;;;IU)";
}  // namespace

CUserObjectSecurity::CUserObjectSecurity() {
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kUserObjectSddl, SDDL_REVISION_1,
                                                            &m_Descriptor, nullptr)) {
    m_Descriptor = nullptr;
    return;
  }
  m_Attributes.nLength = sizeof(m_Attributes);
  m_Attributes.lpSecurityDescriptor = m_Descriptor;
  m_Attributes.bInheritHandle = FALSE;
}

CUserObjectSecurity::~CUserObjectSecurity() {
  if (m_Descriptor) LocalFree(m_Descriptor);
}

}  // namespace corv
