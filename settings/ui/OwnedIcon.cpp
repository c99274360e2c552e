/*
 * Asks the shell for a file's large icon and takes over the handle, which the caller must destroy;
 * on failure displayName stays untouched.
 */
#include "settings/ui/OwnedIcon.h"

#include <shellapi.h>

namespace corv::ui {

OwnedIcon ShellFileIcon(const std::wstring& path, std::wstring* displayName) {
  SHFILEINFOW info{};
  if (path.empty() ||
      !SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_LARGEICON | SHGFI_DISPLAYNAME))
    return OwnedIcon();
  if (displayName) *displayName = info.szDisplayName;
  return OwnedIcon(info.hIcon);
}

}  // namespace corv::ui
