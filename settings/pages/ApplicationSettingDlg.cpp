#include "settings/pages/ApplicationSettingDlg.h"

#include <commdlg.h>
#include <shellapi.h>

#include <vector>

#include "settings/ui/UiText.h"
#include "settings/ui/WindowText.h"
#include "shared/win/WideText.h"

namespace corv {

namespace {

void SetItemText(HWND dialog, int id, const wchar_t* section, const wchar_t* key) {
  SetDlgItemTextW(dialog, id, ui::LoadUiText(section, key).c_str());
}

}  // namespace

CApplicationSettingDlg::CApplicationSettingDlg(std::u16string path)
    : PopupDialog(kTemplate), path_(std::move(path)) {}

CApplicationSettingDlg::~CApplicationSettingDlg() {
  if (icon_) DestroyIcon(icon_);
}

bool CApplicationSettingDlg::OnInitDialog() {
  SetItemText(hwnd_, 1169, L"application_setting", L"application");
  SetItemText(hwnd_, 1264, L"application_setting", L"name:");
  SetItemText(hwnd_, kBrowse, L"application_setting", L"browser...");
  SetItemText(hwnd_, kCancel, L"main_window", L"cancel");
  SetItemText(hwnd_, kOk, L"main_window", L"ok");
  SetDlgItemTextW(hwnd_, kPathEdit, Wide(path_.c_str()));
  if (!path_.empty()) ShowIcon(ToWide(path_));
  return true;
}

void CApplicationSettingDlg::ShowIcon(const std::wstring& path) {
  SHFILEINFOW info{};
  HICON icon = nullptr;
  if (SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_LARGEICON | SHGFI_DISPLAYNAME))
    icon = info.hIcon;
  SendDlgItemMessageW(hwnd_, kIcon, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  if (icon_) DestroyIcon(icon_);
  icon_ = icon;
}

bool CApplicationSettingDlg::TakeChosenPath(const std::wstring& path) {
  if (path.size() > kMaxPathUnits) {
    // Cut, the path would name another file.
    MessageBoxW(hwnd_, ui::LoadUiText(L"application_setting", L"path_too_long").c_str(),
                ui::LoadUiText(L"application_setting", L"application").c_str(), MB_OK | MB_ICONWARNING);
    return false;
  }
  SetDlgItemTextW(hwnd_, kPathEdit, path.c_str());
  ShowIcon(path);
  return true;
}

void CApplicationSettingDlg::Browse() {
  // "Programs (*.exe)", then its pattern, each ending with a NUL.
  std::wstring filter = ui::LoadUiText(L"application_setting", L"programs");
  if (filter.empty()) filter = L"*.exe";
  filter.append(1, L'\0').append(L"*.exe").append(1, L'\0');
  std::vector<wchar_t> file(32768, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = hwnd_;
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_PATHMUSTEXIST;
  if (GetOpenFileNameW(&dialog)) TakeChosenPath(file.data());
}

void CApplicationSettingDlg::OnCommand(int id, int) {
  switch (id) {
    case kBrowse:
      Browse();
      break;
    case kOk:
      path_ = FromWide(ui::WindowText(Item(kPathEdit)));
      EndDialog(IDOK);
      break;
    case kCancel:
    case IDCANCEL:
      EndDialog(IDCANCEL);
      break;
    default:
      break;
  }
}

}  // namespace corv
