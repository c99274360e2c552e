// The dial key-stroke dialog (template 152): the keys a dial mode plays for
// each turning direction, joined by "&" (counter-clockwise first).
#pragma once

#include <windows.h>

#include <string>

#include "settings/ui/PopupDialog.h"
#include "settings/ui/skin/ComboCommandTarget.h"
#include "settings/ui/skin/CustomComboBox.h"

namespace corv {

class CDialKeyboardSettingDlg : public ui::PopupDialog, public ui::ComboCommandTarget {
 public:
  static constexpr UINT kTemplate = 152;
  static constexpr int kCounterClockwiseEdit = 1184;
  static constexpr int kClockwiseEdit = 1101;
  static constexpr int kClear = 1185;
  static constexpr int kDelete = 1186;
  static constexpr int kSpecialKeys = 1187;
  static constexpr int kCancel = 1188;
  static constexpr int kOk = 1189;

  explicit CDialKeyboardSettingDlg(std::u16string joinedText);

  // After IDOK: counter-clockwise text, "&", clockwise text.
  const std::u16string& Text() const { return joined_; }
  // 0 counter-clockwise, 1 clockwise: the text the drop-down, clear and
  // delete act on.
  int FocusedDialText() const { return focusedDialText_; }

  bool PreTranslateMessage(MSG& message) override;
  void OnComboCommand(int controlId, uint32_t command) override;

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int code) override;

 private:
  std::u16string& TargetText();
  int TargetEdit() const;
  void ShowTarget();

  std::u16string joined_;
  std::u16string counterClockwise_;
  std::u16string clockwise_;
  int focusedDialText_ = 0;
  ui::CCustomComboBox specialKeys_;
};

}  // namespace corv
