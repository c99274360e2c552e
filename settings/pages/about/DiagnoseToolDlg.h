// The diagnose tool: checks the settings files and the installed Wintab32
// copies against the builds this release ships, lists each finding in
// colour and repairs what failed. Ends with OK when it replaced the Wintab32
// copy that this program loads.
#pragma once

#include <windows.h>

#include <string>

#include "settings/pages/about/InstallFolders.h"
#include "settings/pages/about/core/DiagnoseChecks.h"
#include "settings/ui/Dialog.h"
#include "settings/ui/skin/CustomListBox.h"

namespace corv {

class CDiagnoseToolDlg : public ui::Dialog {
 public:
  static constexpr int kList = 1198;
  static constexpr int kLabel = 1201;
  static constexpr int kRepair = 1200;
  static constexpr int kClose = 1199;

  explicit CDiagnoseToolDlg(InstallFolders folders);

  // Checks the installation and shows the findings.
  void Diagnose();
  // Repairs what the last diagnosis found wrong.
  void Repair();
  const InstallState& State() const { return state_; }
  bool Replaced() const { return replaced_; }

 protected:
  bool OnInitDialog() override;
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  InstallState Inspect() const;

  InstallFolders folders_;
  InstallState state_;
  bool replaced_ = false;
  ui::CCustomListBox list_;
};

// Puts a copy of source at target without ever leaving target missing: the
// copy goes to a temporary file beside target, then replaces it. When
// backup is given, the old target is kept there (replacing an older backup).
bool InstallFileCopy(const std::wstring& source, const std::wstring& target, const std::wstring& backup);

}  // namespace corv
