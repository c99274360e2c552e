/*
 * Gives the system's folders, or two under a test root once that root is set to a non-empty path.
 */
#include "settings/pages/SystemFolders.h"

#include <windows.h>

namespace corv {
namespace {

std::wstring& TestRoot() {
  static std::wstring root;
  return root;
}

std::wstring FolderFrom(UINT(WINAPI* query)(LPWSTR, UINT)) {
  wchar_t path[MAX_PATH] = {};
  const UINT length = query(path, MAX_PATH);
  // When the buffer is too small the query returns the size it needs, so MAX_PATH or more means no
  // path.
  return length > 0 && length < MAX_PATH ? std::wstring(path, length) : std::wstring();
}

}  // namespace

SystemFolders CurrentSystemFolders() {
  if (!TestRoot().empty()) return {TestRoot() + L"\\system32", TestRoot() + L"\\syswow64"};
  // Fails on 32-bit Windows, which has no second system folder.
  return {FolderFrom(GetSystemDirectoryW), FolderFrom(GetSystemWow64DirectoryW)};
}

void PlaceSystemFoldersUnder(const std::wstring& root) { TestRoot() = root; }

}  // namespace corv
