// A process that the token tests start under the shell's file name; it waits
// until the test ends it (or 60 s at most).
#include <windows.h>

int main() {
  Sleep(60000);
  return 0;
}
