/*
 * Builds the Administrators group's SID and looks for it in the caller's token, answering false
 * when either call fails.
 */
#include "shared/win/IsUserAdmin.h"

#include <windows.h>

namespace corv {

bool IsUserAdmin() {
  SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
  PSID administrators = nullptr;
  if (!AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0,
                                0, &administrators)) {
    return false;
  }
  BOOL member = FALSE;
  // A group present but deny-only, as in an administrator's unelevated token under UAC, leaves
  // member FALSE.
  if (!CheckTokenMembership(nullptr, administrators, &member)) member = FALSE;
  FreeSid(administrators);
  return member != FALSE;
}

}  // namespace corv
