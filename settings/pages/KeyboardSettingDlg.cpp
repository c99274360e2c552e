/*
 * Records a key-stroke text in one edit and holds the helpers that the dial key-stroke dialog also
 * uses. Ordinary typing reaches text_ through EN_UPDATE, while captured keys and modifier tokens
 * are appended to text_ and then written to the edit by ShowText. Since text_ follows the editing
 * at once, it may have changed even after Cancel, so a caller must take it only after IDOK.
 */
#include "settings/pages/KeyboardSettingDlg.h"

#include "settings/core/KeyStrokeEditing.h"
#include "settings/ui/UiText.h"
#include "settings/ui/WindowText.h"
#include "settings/ui/skin/PngResource.h"
#include "shared/win/WideText.h"

namespace corv {

namespace {

constexpr uint32_t kSpecialKeysMenu = 209;
constexpr uint32_t kCaptionItem = 32823;

void SetItemText(HWND dialog, int id, const wchar_t* section, const wchar_t* key) {
  SetDlgItemTextW(dialog, id, ui::LoadUiText(section, key).c_str());
}

}  // namespace

std::u16string ModifierTokenOfCommand(uint32_t command) {
  switch (command) {
    case 32820: return u"{SHIFT}";
    case 32821: return u"{CTRL}";
    case 32822: return u"{ALT}";
    default: return u"";
  }
}

void LoadSpecialKeys(ui::CCustomComboBox& comboBox, HWND dialog, int id, UINT dialogId) {
  comboBox.Attach(dialog, id);
  // The handler holds a reference, so the box must stay at its address for as long as it can be
  // clicked; both dialogs keep it as a member.
  comboBox.onClick = [&comboBox] { comboBox.ShowMenu(); };
  comboBox.LoadMenuItems(kSpecialKeysMenu, kCaptionItem, dialogId);
  ui::LoadPngImage(comboBox.iconImage, 162);
  ui::LoadPngImage(comboBox.backgroundImage, 190);
  comboBox.Redraw();
}

void CaretToEnd(HWND edit, bool focus) {
  const int length = GetWindowTextLengthW(edit);
  // Equal start and end select nothing: with a text of 5 units the caret lands at 5, after the
  // last one.
  SendMessageW(edit, EM_SETSEL, length, length);
  SendMessageW(edit, EM_SCROLLCARET, 0, 0);
  if (focus && GetFocus() != edit) SetFocus(edit);
}

CKeyboardSettingDlg::CKeyboardSettingDlg(std::u16string text)
    : PopupDialog(kTemplate), text_(std::move(text)) {}

bool CKeyboardSettingDlg::OnInitDialog() {
  SetItemText(hwnd_, 1269, L"keyboard_setting", L"tipsinfo");
  SetItemText(hwnd_, 1270, L"keyboard_setting", L"keyboard");
  SetItemText(hwnd_, kClear, L"keyboard_setting", L"clear");
  SetItemText(hwnd_, kDelete, L"keyboard_setting", L"delete");
  SetItemText(hwnd_, kCancel, L"main_window", L"cancel");
  SetItemText(hwnd_, kOk, L"main_window", L"ok");
  LoadSpecialKeys(specialKeys_, hwnd_, kSpecialKeys, kTemplate);
  ShowText();
  return true;
}

void CKeyboardSettingDlg::ShowText() {
  // The edit's change notice takes the text back into text_.
  const std::u16string text = text_;
  SetDlgItemTextW(hwnd_, kTextEdit, Wide(text.c_str()));
  text_ = text;
}

bool CKeyboardSettingDlg::PreTranslateMessage(MSG& message) {
  KeyMessage kind = KeyMessage::Other;
  if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) kind = KeyMessage::Down;
  if (message.message == WM_KEYUP || message.message == WM_SYSKEYUP) kind = KeyMessage::Up;
  const KeyCapture capture = CaptureKey(kind, static_cast<uint16_t>(message.wParam));
  // A swallowed key is kept from the edit even when it has no token; the others return false and
  // are typed as usual.
  if (!capture.swallowed) return false;
  if (!capture.token.empty()) {
    text_ += capture.token;
    ShowText();
    CaretToEnd(Item(kTextEdit), true);
  }
  return true;
}

void CKeyboardSettingDlg::OnComboCommand(int, uint32_t command) {
  const std::u16string token = ModifierTokenOfCommand(command);
  if (token.empty()) return;
  text_ += token;
  // Goes back to the caption item, so that the chosen modifier does not stay checked.
  specialKeys_.SetCheckedCommand(kCaptionItem);
  ShowText();
  CaretToEnd(Item(kTextEdit), true);
}

void CKeyboardSettingDlg::OnCommand(int id, int code) {
  switch (id) {
    case kTextEdit:
      if (code == EN_UPDATE) {
        text_ = FromWide(ui::WindowText(Item(kTextEdit)));
        // The caret returns to the end after each change, so the next typed character is appended,
        // just as tokens are.
        CaretToEnd(Item(kTextEdit), true);
      } else if (code == EN_SETFOCUS) {
        // The edit is already receiving the focus, so only the caret is moved.
        CaretToEnd(Item(kTextEdit), false);
      }
      break;
    case kClear:
      SetDlgItemTextW(hwnd_, kTextEdit, L"");
      break;
    case kDelete:
      text_ = DeleteLastKeyElement(text_);
      ShowText();
      break;
    case kOk:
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
