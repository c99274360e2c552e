// The system folders that hold the installed Wintab32 copies: the one the
// pen page loads and the ones the diagnose tool checks and repairs. The
// program uses the system's own; a test build of the program puts them
// under a folder tree of the test's own, before any page exists.
#pragma once

#include <string>

namespace corv {

struct SystemFolders {
  std::wstring native;  // the 64-bit copy on 64-bit Windows, the only one on 32-bit Windows
  std::wstring wow64;   // the 32-bit copy on 64-bit Windows; empty on 32-bit Windows
};

// Empty members when the system does not give a folder.
SystemFolders CurrentSystemFolders();

// From now on the folders are root\system32 and root\syswow64.
void PlaceSystemFoldersUnder(const std::wstring& root);

}  // namespace corv
