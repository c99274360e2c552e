// ScriptTablet.exe: sends one request to the scripted-tablet service and
// prints its reply. "ScriptTablet plug t1 family=hid2", "ScriptTablet list",
// "ScriptTablet play t1 0241E00100020003000400", "ScriptTablet unplug t1"...
// (see ScriptedControl.h). Exit code 0 for "ok", 1 for an error reply,
// 2 when the service cannot be reached.
#include <windows.h>

#include <cstdio>
#include <string>

#include "service/scripted/ScriptedControl.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: ScriptTablet <command> [arguments...]\n");
    return 2;
  }
  std::string request;
  for (int i = 1; i < argc; ++i) request += (i > 1 ? " " : "") + std::string(argv[i]);
  // The pipe may not exist yet while the service starts: retry for a while.
  bool ready = false;
  for (int tries = 0; tries < 100 && !ready; ++tries) {
    ready = WaitNamedPipeW(corv::scripted::kControlPipeName, 5000) != FALSE;
    if (!ready) Sleep(100);
  }
  if (!ready) {
    fprintf(stderr, "the scripted service is not running\n");
    return 2;
  }
  char reply[64 * 1024];
  DWORD read = 0;
  if (!CallNamedPipeW(corv::scripted::kControlPipeName, request.data(), static_cast<DWORD>(request.size()), reply,
                      sizeof reply, &read, 30000)) {
    fprintf(stderr, "no reply (error %lu)\n", GetLastError());
    return 2;
  }
  fwrite(reply, 1, read, stdout);
  fputc('\n', stdout);
  return std::string(reply, read).rfind("ok", 0) == 0 ? 0 : 1;
}
