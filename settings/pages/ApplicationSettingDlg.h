// The run-application dialog (template 146): the program a key set to "run"
// starts. The path changes only through Browse.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "settings/ui/OwnedIcon.h"
#include "settings/ui/PopupDialog.h"

namespace corv {

// The file-open dialog for a program ("Programs (*.exe)"): the chosen file's
// full path, or nothing when the user cancelled.
std::optional<std::wstring> ChooseProgramFile(HWND owner);

class CApplicationSettingDlg : public ui::PopupDialog {
 public:
  static constexpr UINT kTemplate = 146;
  static constexpr int kPathEdit = 1121;
  static constexpr int kIcon = 1208;
  static constexpr int kBrowse = 1122;
  static constexpr int kCancel = 1123;
  static constexpr int kOk = 1124;
  // A key's AppPath field holds 129 units and its NUL.
  static constexpr size_t kMaxPathUnits = 129;

  explicit CApplicationSettingDlg(std::u16string path);

  // After IDOK: the program's full path.
  const std::u16string& Path() const { return path_; }

  // Takes a path chosen with Browse into the edit and shows its icon; a path
  // the key cannot hold is refused with a message and changes nothing.
  bool TakeChosenPath(const std::wstring& path);

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int code) override;

 private:
  void Browse();
  void ShowIcon(const std::wstring& path);

  std::u16string path_;
  ui::OwnedIcon icon_;
};

}  // namespace corv
