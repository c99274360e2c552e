#include "settings/ui/OpenFileDialog.h"

#include <commdlg.h>

namespace corv::ui {

std::optional<std::wstring> ChooseFileToOpen(HWND owner, const wchar_t* filter) {
  // Room for a long path; a longer one is refused by the dialog itself.
  std::wstring path(32768, L'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter;
  ofn.lpstrFile = path.data();
  ofn.nMaxFile = static_cast<DWORD>(path.size());
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&ofn)) return std::nullopt;
  path.resize(wcslen(path.c_str()));
  return path;
}

}  // namespace corv::ui
