// The application chooser (template 145): the program of a new application
// profile, taken from the running programs or from an executable file.
#pragma once

#include <windows.h>

#include <vector>

#include "settings/pages/keys/core/RunningPrograms.h"
#include "settings/ui/ListBox.h"
#include "settings/ui/PopupDialog.h"
#include "shared/core/KeyFunction.h"

namespace corv {

// The running processes as the system lists them.
class SystemProcessSource : public ProcessSource {
 public:
  std::vector<uint32_t> ProcessIds() override;
  std::optional<RunningModule> FirstModule(uint32_t processId) override;
};

class CSelectApplicationDlg : public ui::PopupDialog {
 public:
  static constexpr UINT kTemplate = 145;
  static constexpr int kPathLine = 1111;
  static constexpr int kList = 1168;
  static constexpr int kTopTip = 1103;
  static constexpr int kCancel = 1039;
  static constexpr int kOk = 1040;
  static constexpr int kBrowse = 1167;

  explicit CSelectApplicationDlg(ProcessSource& processes);

  // After IDOK: the chosen program; all zeros when nothing was picked.
  const wire::ApplicationEntry& Chosen() const { return chosen_; }
  const std::vector<wire::ApplicationEntry>& Candidates() const { return candidates_; }

  // A line picked from the list; false for a line that is not there.
  bool PickLine(int line);
  // A file chosen with Browse.
  void TakeFile(const std::wstring& path);

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int code) override;

 private:
  void FillList();

  ProcessSource& processes_;
  ui::ListBox list_;
  std::vector<wire::ApplicationEntry> candidates_;
  wire::ApplicationEntry chosen_{};
};

}  // namespace corv
