/*
 * Edits two key-stroke texts and hands them back as one joined string. OnInitDialog splits joined_
 * into the two texts; typing, captured keys, the drop-down, Clear and Delete change them, and OK
 * joins them again, so Cancel leaves joined_ as it was. focusedDialText_ picks the text and the
 * edit that the shared controls act on. An edit's EN_CHANGE notice copies its content into its
 * string, so code that writes an edit must expect that string to be reassigned meanwhile.
 */
#include "settings/pages/DialKeyboardSettingDlg.h"

#include "settings/core/KeyStrokeEditing.h"
#include "settings/pages/KeyboardSettingDlg.h"
#include "settings/ui/UiText.h"
#include "settings/ui/WindowText.h"
#include "shared/win/WideText.h"

namespace corv {

namespace {

constexpr uint32_t kCaptionItem = 32823;

void SetItemText(HWND dialog, int id, const wchar_t* key, const wchar_t* section = L"dialkeyboard_setting") {
  SetDlgItemTextW(dialog, id, ui::LoadUiText(section, key).c_str());
}

}  // namespace

CDialKeyboardSettingDlg::CDialKeyboardSettingDlg(std::u16string joinedText)
    : PopupDialog(kTemplate), joined_(std::move(joinedText)) {}

bool CDialKeyboardSettingDlg::OnInitDialog() {
  SetItemText(hwnd_, 1268, L"tipsinfo");
  SetItemText(hwnd_, 1265, L"keyboard");
  SetItemText(hwnd_, 1266, L"decrease:");
  SetItemText(hwnd_, 1267, L"increase:");
  SetItemText(hwnd_, kClear, L"clear");
  SetItemText(hwnd_, kDelete, L"delete");
  SetItemText(hwnd_, kCancel, L"cancel", L"main_window");
  SetItemText(hwnd_, kOk, L"ok", L"main_window");
  LoadSpecialKeys(specialKeys_, hwnd_, kSpecialKeys, kTemplate);
  const DialKeyStrokeTexts texts = SplitDialKeyStroke(joined_);
  counterClockwise_ = texts.counterClockwise;
  clockwise_ = texts.clockwise;
  SetDlgItemTextW(hwnd_, kCounterClockwiseEdit, Wide(texts.counterClockwise.c_str()));
  SetDlgItemTextW(hwnd_, kClockwiseEdit, Wide(texts.clockwise.c_str()));
  // Set last, since filling the edits can raise notices that move the focus and with it this
  // choice.
  focusedDialText_ = 0;
  return true;
}

std::u16string& CDialKeyboardSettingDlg::TargetText() {
  return focusedDialText_ == 0 ? counterClockwise_ : clockwise_;
}

int CDialKeyboardSettingDlg::TargetEdit() const {
  return focusedDialText_ == 0 ? kCounterClockwiseEdit : kClockwiseEdit;
}

void CDialKeyboardSettingDlg::ShowTarget() {
  // A copy, because writing the edit can run the EN_CHANGE case, which reassigns the very string
  // being shown; the copy is put back afterwards.
  const std::u16string text = TargetText();
  SetDlgItemTextW(hwnd_, TargetEdit(), Wide(text.c_str()));
  TargetText() = text;
}

bool CDialKeyboardSettingDlg::PreTranslateMessage(MSG& message) {
  const HWND focus = GetFocus();
  const bool inDialEdit = focus == Item(kCounterClockwiseEdit) || focus == Item(kClockwiseEdit);
  // "&" divides the joined text; typed into an edit it would move that
  // division.
  if (message.message == WM_CHAR && inDialEdit && RefusedInDialText(static_cast<char16_t>(message.wParam))) {
    MessageBeep(MB_OK);
    return true;
  }
  KeyMessage kind = KeyMessage::Other;
  if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
    kind = KeyMessage::Down;
    // A captured token must go to the edit that has the focus now; with the focus elsewhere the
    // previous choice stands.
    if (focus == Item(kCounterClockwiseEdit)) focusedDialText_ = 0;
    if (focus == Item(kClockwiseEdit)) focusedDialText_ = 1;
  }
  if (message.message == WM_KEYUP || message.message == WM_SYSKEYUP) kind = KeyMessage::Up;
  const KeyCapture capture = CaptureKey(kind, static_cast<uint16_t>(message.wParam));
  if (!capture.swallowed) return false;
  if (!capture.token.empty()) {
    TargetText() += capture.token;
    ShowTarget();
    CaretToEnd(Item(TargetEdit()), true);
  }
  return true;
}

void CDialKeyboardSettingDlg::OnComboCommand(int, uint32_t command) {
  // With the counter-clockwise text "a" as the target, command 32821 gives "a{CTRL}"; the caption
  // item gives an empty token and changes nothing.
  const std::u16string token = ModifierTokenOfCommand(command);
  if (token.empty()) return;
  TargetText() += token;
  specialKeys_.SetCheckedCommand(kCaptionItem);
  ShowTarget();
}

void CDialKeyboardSettingDlg::OnCommand(int id, int code) {
  switch (id) {
    case kCounterClockwiseEdit:
    case kClockwiseEdit: {
      const bool counter = id == kCounterClockwiseEdit;
      if (code == EN_CHANGE) {
        (counter ? counterClockwise_ : clockwise_) = FromWide(ui::WindowText(Item(id)));
        CaretToEnd(Item(id), true);
      } else if (code == EN_KILLFOCUS) {
        // The edit left last stays the target, so Clear and Delete still know their text once the
        // focus has moved to a button.
        focusedDialText_ = counter ? 0 : 1;
      }
      break;
    }
    case kClear:
      // Only the edit is emptied here; the string follows through the EN_CHANGE case.
      SetDlgItemTextW(hwnd_, TargetEdit(), L"");
      break;
    case kDelete:
      TargetText() = DeleteLastKeyElement(TargetText());
      ShowTarget();
      break;
    case kOk:
      joined_ = JoinDialKeyStroke({counterClockwise_, clockwise_});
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
