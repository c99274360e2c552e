#include "service/SettingsPipeServer.h"

#include <windows.h>

namespace corv {

// No settings link yet: the main thread stays here for the life of the
// process, as it would in the server.
void ServeSettingsPipe() {
  for (;;) Sleep(INFINITE);
}

}  // namespace corv
