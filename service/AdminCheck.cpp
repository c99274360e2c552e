/*
 * Routes the administrator question through a replaceable pointer that starts at the token check;
 * setting null puts that check back.
 */
#include "service/AdminCheck.h"

#include "shared/win/IsUserAdmin.h"

namespace corv {

namespace {
TokenAdminCheck g_TokenCheck;
AdminCheck* g_Check = &g_TokenCheck;
}  // namespace

bool TokenAdminCheck::IsAdmin() { return IsUserAdmin(); }

AdminCheck& Admin() { return *g_Check; }
void SetAdminCheck(AdminCheck* check) { g_Check = check ? check : &g_TokenCheck; }

}  // namespace corv
