/*
 * Compares the installed files with the shipped ones, lists the findings and copies the shipped
 * files over what failed. Diagnose stores the result of Inspect in state_, and Repair takes its
 * steps from that stored state, so a diagnosis has to come first. The repair button runs Repair
 * and then Diagnose again, which is how a step that failed becomes visible. replaced_ gathers over
 * all repairs of one showing of the dialog and decides its result on closing.
 */
#include "settings/pages/about/DiagnoseToolDlg.h"

#include "settings/pages/about/FileDigest.h"
#include "settings/res/AboutResourceIds.h"
#include "settings/ui/CaptionDrag.h"
#include "settings/ui/UiText.h"

namespace corv {
namespace {

bool Exists(const std::wstring& path) {
  return !path.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A copy is right when its digest equals the digest of the build shipped
// beside the program; an unreadable copy or spare is never right.
bool SameBuild(const std::wstring& installed, const std::wstring& shipped) {
  std::wstring a, b;
  return ComputeFileMd5(installed, a) && ComputeFileMd5(shipped, b) && a == b;
}

}  // namespace

bool InstallFileCopy(const std::wstring& source, const std::wstring& target, const std::wstring& backup) {
  if (target.empty()) return false;
  const std::wstring temporary = target + L".new";
  // FALSE lets the copy overwrite a temporary file left from an earlier run. Until this copy is
  // complete the target has not been touched.
  if (!CopyFileW(source.c_str(), temporary.c_str(), FALSE)) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  bool ok;
  if (Exists(target) && !backup.empty()) {
    // With the older backup gone, a backup found after a failed replace is the copy just moved
    // away, so the rollback below restores the right file.
    DeleteFileW(backup.c_str());
    ok = ReplaceFileW(target.c_str(), temporary.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS,
                      nullptr, nullptr) != FALSE;
    // A replace that moved the old copy away but not the new one in puts
    // the old copy back.
    if (!ok && !Exists(target) && Exists(backup)) MoveFileW(backup.c_str(), target.c_str());
  } else {
    // Taken when there is no old file or the caller wants no backup. The temporary file lies in
    // the target's own folder, so the move is a rename and not a second copy.
    ok = MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
  }
  if (!ok) DeleteFileW(temporary.c_str());
  return ok;
}

CDiagnoseToolDlg::CDiagnoseToolDlg(InstallFolders folders)
    : Dialog(IDD_DIAGNOSE_TOOL), folders_(std::move(folders)) {
  state_.windows64 = folders_.windows64;
}

bool CDiagnoseToolDlg::OnInitDialog() {
  list_.Attach(hwnd_, kList);
  SetDlgItemTextW(hwnd_, kLabel, ui::LoadUiText(L"diagnosetool_window", L"diagnoseinfo").c_str());
  SetDlgItemTextW(hwnd_, kRepair, ui::LoadUiText(L"diagnosetool_window", L"repair").c_str());
  SetDlgItemTextW(hwnd_, kClose, ui::LoadUiText(L"main_window", L"cancel").c_str());
  replaced_ = false;
  Diagnose();
  return true;
}

InstallState CDiagnoseToolDlg::Inspect() const {
  InstallState s;
  s.windows64 = folders_.windows64;
  s.userFilePresent = Exists(folders_.UserFile());
  s.factoryFilePresent = Exists(folders_.FactoryFile());
  s.wintab32Present = Exists(folders_.Wintab32());
  // The presence test comes first, so no digest is computed for a missing file, and a missing copy
  // counts as not right.
  s.wintab32Right = s.wintab32Present && SameBuild(folders_.Wintab32(), folders_.Source32());
  if (folders_.windows64) {
    s.wintab64Present = Exists(folders_.Wintab64());
    s.wintab64Right = s.wintab64Present && SameBuild(folders_.Wintab64(), folders_.Source64());
  } else {
    // 32-bit Windows has no second copy; marking it present and right keeps its absence from
    // counting as a finding.
    s.wintab64Present = s.wintab64Right = true;
  }
  return s;
}

void CDiagnoseToolDlg::Diagnose() {
  state_ = Inspect();
  // Without a window only state_ is brought up to date, so the check can be used with no dialog
  // open.
  if (!hwnd_) return;
  EnableWindow(Item(kRepair), FALSE);
  SendMessageW(list_.Handle(), LB_RESETCONTENT, 0, 0);
  int index = 0;
  for (const DiagnoseLine& line : DiagnoseLines(state_)) {
    const std::wstring text = ui::LoadUiText(L"diagnosetool_window", reinterpret_cast<const wchar_t*>(line.key));
    list_.AddColoredString(index++, text.c_str(), line.failed ? RGB(255, 0, 0) : RGB(0, 0, 0));
  }
  EnableWindow(Item(kRepair), NeedsRepair(state_));
}

void CDiagnoseToolDlg::Repair() {
  if (hwnd_) {
    EnableWindow(Item(kRepair), FALSE);
    SendMessageW(list_.Handle(), LB_RESETCONTENT, 0, 0);
    list_.AddColoredString(0, ui::LoadUiText(L"diagnosetool_window", L"repairing").c_str(), RGB(0, 0, 0));
    // The steps below run on this thread and hold up its messages, so the list is painted now;
    // otherwise the repairing text would not appear until they had ended.
    UpdateWindow(list_.Handle());
  }
  for (RepairStep step : RepairPlan(state_)) {
    bool done = false;
    switch (step) {
      case RepairStep::RestoreUserFile:
        // The result is not needed: an existing folder makes the call fail harmlessly, and a
        // folder that could not be made makes the copy fail.
        CreateDirectoryW(folders_.userSettingsFolder.c_str(), nullptr);
        done = InstallFileCopy(folders_.ShippedUserFile(), folders_.UserFile(), L"");
        break;
      case RepairStep::RestoreFactoryFile:
        done = InstallFileCopy(folders_.ShippedFactoryFile(), folders_.FactoryFile(), L"");
        break;
      case RepairStep::Install32:
        done = InstallFileCopy(folders_.Source32(), folders_.Wintab32(), folders_.Wintab32() + L".bak");
        break;
      case RepairStep::Install64:
        done = InstallFileCopy(folders_.Source64(), folders_.Wintab64(), folders_.Wintab64() + L".bak");
        break;
    }
    // The flag is only set here, never cleared, so a later repair that replaces nothing does not
    // lose an earlier replacement. OnInitDialog resets it for the next showing.
    if (done && ReplacesOwnWintab(step, folders_.windows64)) replaced_ = true;
  }
}

LRESULT CDiagnoseToolDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kRepair:
          Repair();
          Diagnose();
          return 0;
        case kClose:
        case IDCANCEL:
          EndDialog(replaced_ ? IDOK : IDCANCEL);
          return 0;
      }
      break;
    case WM_NCHITTEST:
      return ui::HitTestDraggingClientArea(hwnd_, lParam);
    case WM_DESTROY:
      list_.Detach();
      break;
  }
  return Dialog::OnMessage(message, wParam, lParam);
}

}  // namespace corv
