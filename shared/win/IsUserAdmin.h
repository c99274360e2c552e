// Whether the calling thread's effective token belongs to the built-in
// Administrators group. Used by the service and by the Wintab library.
#pragma once

namespace corv {

bool IsUserAdmin();

}  // namespace corv
