/*
 * Offers the running programs and a file chooser, and keeps the user's pick as one application
 * entry. Initialising the dialog attaches the list and fills it, so that list line n and
 * candidates_[n] are the same program; PickLine relies on that order. A picked line and a browsed
 * file both end in chosen_ and in the path line, the later pick replacing the earlier. OK and
 * Cancel differ only in the result they end the dialog with and leave chosen_ as it is.
 */
#include "settings/pages/keys/SelectApplicationDlg.h"

#include <psapi.h>

#include <optional>

#include "settings/pages/ApplicationSettingDlg.h"
#include "settings/ui/UiText.h"
#include "shared/win/ScopedHandle.h"
#include "shared/win/WideText.h"

namespace corv {

namespace {

void SetItemText(HWND dialog, int id, const wchar_t* section, const wchar_t* key) {
  SetDlgItemTextW(dialog, id, ui::LoadUiText(section, key).c_str());
}

std::wstring FileNameOf(const std::wstring& path) {
  // In "C:\Apps\pen.exe" the last separator is at index 7, which gives "pen.exe"; a path without
  // one is taken whole as the name.
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<uint32_t> SystemProcessSource::ProcessIds() {
  std::vector<DWORD> ids(1024);
  DWORD bytes = 0;
  if (!EnumProcesses(ids.data(), static_cast<DWORD>(ids.size() * sizeof(DWORD)), &bytes)) return {};
  // EnumProcesses reports bytes, not ids: 400 bytes are 100 ids of four bytes each.
  ids.resize(bytes / sizeof(DWORD));
  return std::vector<uint32_t>(ids.begin(), ids.end());
}

std::optional<RunningModule> SystemProcessSource::FirstModule(uint32_t processId) {
  ScopedHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
  if (!process) return std::nullopt;
  HMODULE module = nullptr;
  DWORD needed = 0;
  // Room for one handle is enough: the call fills what fits, and the first module of a process is
  // its executable.
  if (!EnumProcessModules(process.get(), &module, sizeof(module), &needed) || needed == 0) return std::nullopt;
  wchar_t path[MAX_PATH] = {};
  wchar_t name[MAX_PATH] = {};
  if (GetModuleFileNameExW(process.get(), module, path, MAX_PATH) == 0) return std::nullopt;
  if (GetModuleBaseNameW(process.get(), module, name, MAX_PATH) == 0) return std::nullopt;
  return RunningModule{FromWide(path), FromWide(name)};
}

CSelectApplicationDlg::CSelectApplicationDlg(ProcessSource& processes)
    : PopupDialog(kTemplate), processes_(processes) {}

bool CSelectApplicationDlg::OnInitDialog() {
  SetItemText(hwnd_, kTopTip, L"select_application", L"toptips");
  SetItemText(hwnd_, kBrowse, L"select_application", L"browser...");
  SetItemText(hwnd_, kCancel, L"main_window", L"cancel");
  SetItemText(hwnd_, kOk, L"main_window", L"ok");
  list_.Attach(hwnd_, kList);
  list_.onSelectionChanged = [this](int line) { PickLine(line); };
  FillList();
  return true;
}

void CSelectApplicationDlg::FillList() {
  list_.RemoveAllLines();
  candidates_ = CollectRunningPrograms(processes_);
  for (const wire::ApplicationEntry& entry : candidates_) list_.AddLine(Wide(entry.Name));
}

bool CSelectApplicationDlg::PickLine(int line) {
  if (line < 0 || static_cast<size_t>(line) >= candidates_.size()) return false;
  chosen_ = candidates_[static_cast<size_t>(line)];
  SetDlgItemTextW(hwnd_, kPathLine, Wide(chosen_.FullPath));
  return true;
}

void CSelectApplicationDlg::TakeFile(const std::wstring& path) {
  SetDlgItemTextW(hwnd_, kPathLine, path.c_str());
  chosen_ = MakeApplicationEntry(FromWide(FileNameOf(path)), FromWide(path));
}

void CSelectApplicationDlg::OnCommand(int id, int code) {
  switch (id) {
    case kBrowse:
      if (const std::optional<std::wstring> path = ChooseProgramFile(hwnd_)) TakeFile(*path);
      break;
    case kOk:
      EndDialog(IDOK);
      break;
    case kCancel:
    // The dialog manager sends IDCANCEL for Esc, so that key ends the dialog like the Cancel
    // button, which has an id of its own.
    case IDCANCEL:
      EndDialog(IDCANCEL);
      break;
    default:
      break;
  }
}

}  // namespace corv
