/*
 * Builds callbacks that each open one dialog on the caller's text and write the result back only
 * after IDOK; on any other result they return false and leave the text alone.
 */
#include "settings/pages/ModalKeyDialogs.h"

#include "settings/pages/ApplicationSettingDlg.h"
#include "settings/pages/DialKeyboardSettingDlg.h"
#include "settings/pages/KeyboardSettingDlg.h"

namespace corv {

KeyChoiceDialogs ModalKeyDialogs(HWND page, const KeyDialogChoice& offered) {
  // Looked up once and captured by value, so the page must already sit in its top-level window
  // when this is called.
  const HWND owner = GetAncestor(page, GA_ROOT);
  KeyChoiceDialogs dialogs;
  if (offered.keyStroke) {
    dialogs.keyStroke = [owner](std::u16string& text) {
      CKeyboardSettingDlg dialog(text);
      if (dialog.RunModal(owner) != IDOK) return false;
      text = dialog.Text();
      return true;
    };
  }
  if (offered.dialKeyStroke) {
    dialogs.dialKeyStroke = [owner](std::u16string& text) {
      CDialKeyboardSettingDlg dialog(text);
      if (dialog.RunModal(owner) != IDOK) return false;
      text = dialog.Text();
      return true;
    };
  }
  if (offered.appPath) {
    dialogs.appPath = [owner](std::u16string& path) {
      CApplicationSettingDlg dialog(path);
      if (dialog.RunModal(owner) != IDOK) return false;
      path = dialog.Path();
      return true;
    };
  }
  return dialogs;
}

}  // namespace corv
