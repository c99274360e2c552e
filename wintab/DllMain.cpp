// The library's entry point: a process's load connects it to the service,
// its unload releases what the load took.
#include <windows.h>

#include "wintab/WintabLibrary.h"

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      return corv::wintab::Library().Attach() ? TRUE : FALSE;
    case DLL_PROCESS_DETACH:
      // reserved is non-null when the whole process is ending.
      corv::wintab::Library().Detach(reserved != nullptr);
      return TRUE;
    case DLL_THREAD_ATTACH:
      corv::wintab::Library().ThreadAttached();
      return TRUE;
    default:
      return TRUE;
  }
}
