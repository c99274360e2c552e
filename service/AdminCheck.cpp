#include "service/AdminCheck.h"

#include <windows.h>

namespace corv {

namespace {
TokenAdminCheck g_TokenCheck;
AdminCheck* g_Check = &g_TokenCheck;
}  // namespace

bool TokenAdminCheck::IsAdmin() {
  SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
  PSID administrators = nullptr;
  if (!AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0,
                                0, 0, 0, &administrators)) {
    return false;
  }
  BOOL member = FALSE;
  if (!CheckTokenMembership(nullptr, administrators, &member)) member = FALSE;
  FreeSid(administrators);
  return member != FALSE;
}

AdminCheck& Admin() { return *g_Check; }
void SetAdminCheck(AdminCheck* check) { g_Check = check ? check : &g_TokenCheck; }

}  // namespace corv
