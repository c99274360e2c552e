#include "service/ServiceGlobals.h"

#include "service/AdminCheck.h"

namespace corv {

ServiceGlobals::ServiceGlobals() : ServiceIsAdmin(Admin().IsAdmin()) {}

ServiceGlobals& Globals() {
  // Never destroyed: tablet and window threads may still run while the
  // process ends.
  static ServiceGlobals* globals = new ServiceGlobals();
  return *globals;
}

}  // namespace corv
