// The key-stroke dialog (template 147): records the text that a key set to
// "key-stroke" plays. Special keys pressed while it is open write their
// token instead of acting; the drop-down adds Shift, Ctrl and Alt.
#pragma once

#include <windows.h>

#include <string>

#include "settings/ui/PopupDialog.h"
#include "settings/ui/skin/ComboCommandTarget.h"
#include "settings/ui/skin/CustomComboBox.h"

namespace corv {

class CKeyboardSettingDlg : public ui::PopupDialog, public ui::ComboCommandTarget {
 public:
  static constexpr UINT kTemplate = 147;
  static constexpr int kTextEdit = 1129;
  static constexpr int kSpecialKeys = 1130;
  static constexpr int kClear = 1119;
  static constexpr int kDelete = 1116;
  static constexpr int kCancel = 1118;
  static constexpr int kOk = 1120;

  explicit CKeyboardSettingDlg(std::u16string text);

  // The recorded text; after IDOK the key's new key-stroke text.
  const std::u16string& Text() const { return text_; }

  bool PreTranslateMessage(MSG& message) override;
  void OnComboCommand(int controlId, uint32_t command) override;

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int code) override;

 private:
  void ShowText();

  std::u16string text_;
  ui::CCustomComboBox specialKeys_;
};

// Shared by both key-stroke dialogs: the token of a modifier item of the
// special-keys menu, empty for its caption item.
std::u16string ModifierTokenOfCommand(uint32_t command);
// The special-keys drop-down of a key-stroke dialog, loaded and skinned.
void LoadSpecialKeys(ui::CCustomComboBox& comboBox, HWND dialog, int id, UINT dialogId);
// Puts the caret of an edit at the end of its text, in view, with the focus.
void CaretToEnd(HWND edit, bool focus);

}  // namespace corv
