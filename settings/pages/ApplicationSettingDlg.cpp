/*
 * Runs a small dialog whose result is one program path. The path goes from the constructor into
 * the edit, is replaced there through Browse and TakeChosenPath, and comes back into path_ only on
 * OK, so Cancel leaves path_ as constructed. ShowIcon keeps the icon and the name label in step
 * with the path in the edit.
 */
#include "settings/pages/ApplicationSettingDlg.h"

#include <optional>

#include "settings/ui/OpenFileDialog.h"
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

bool CApplicationSettingDlg::OnInitDialog() {
  SetItemText(hwnd_, 1169, L"application_setting", L"application");
  SetItemText(hwnd_, 1264, L"application_setting", L"name:");
  SetItemText(hwnd_, kBrowse, L"application_setting", L"browser...");
  SetItemText(hwnd_, kCancel, L"main_window", L"cancel");
  SetItemText(hwnd_, kOk, L"main_window", L"ok");
  SetDlgItemTextW(hwnd_, kPathEdit, Wide(path_.c_str()));
  // With an empty path there is no file to ask about, so the label keeps its plain text and no
  // icon is set.
  if (!path_.empty()) ShowIcon(ToWide(path_));
  return true;
}

void CApplicationSettingDlg::ShowIcon(const std::wstring& path) {
  std::wstring displayName;
  // icon_ holds the handle beyond this call, because STM_SETICON does not take ownership and the
  // control goes on drawing it.
  icon_ = ui::ShellFileIcon(path, &displayName);
  // The program's name as the shell shows it, after the label.
  std::wstring label = ui::LoadUiText(L"application_setting", L"name:");
  if (!displayName.empty()) label.append(L" ").append(displayName);
  SetDlgItemTextW(hwnd_, 1264, label.c_str());
  SendDlgItemMessageW(hwnd_, kIcon, STM_SETICON, reinterpret_cast<WPARAM>(icon_.Get()), 0);
}

bool CApplicationSettingDlg::TakeChosenPath(const std::wstring& path) {
  // Counted without the NUL: 129 units pass, 130 are refused before the edit or the icon changes.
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

std::optional<std::wstring> ChooseProgramFile(HWND owner) {
  // "Programs (*.exe)", then its pattern, each ending with a NUL.
  std::wstring filter = ui::LoadUiText(L"application_setting", L"programs");
  if (filter.empty()) filter = L"*.exe";
  // c_str() adds one more NUL, which gives the double NUL that ends a filter list: description,
  // NUL, *.exe, NUL, NUL.
  filter.append(1, L'\0').append(L"*.exe").append(1, L'\0');
  return ui::ChooseFileToOpen(owner, filter.c_str());
}

void CApplicationSettingDlg::Browse() {
  if (const std::optional<std::wstring> path = ChooseProgramFile(hwnd_)) TakeChosenPath(*path);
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
