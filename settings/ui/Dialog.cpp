/*
 * Runs template dialogs on top of Window. Both creation calls pass this as the init parameter;
 * DialogProc binds the object at WM_INITDIALOG and from then on hands messages to
 * HandleDialogMessage, which answers colours, fonts and owner drawing where it can and gives the
 * rest to Dispatch. If that ends in DefaultHandling, defaultRequested_ makes the dialog procedure
 * return FALSE. EndDialog only records the result and hides the window; the loop in RunModal then
 * sees ended_ and destroys it.
 */
#include "settings/ui/Dialog.h"

#include "settings/ui/FontFace.h"

namespace corv::ui {

namespace {

// Relies on the seven WM_CTLCOLOR messages being numbered in a row, 0x0132 to 0x0138.
bool IsCtlColor(UINT message) {
  return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

// Messages whose answer a dialog procedure returns itself instead of through
// DWLP_MSGRESULT.
bool AnswersDirectly(UINT message) {
  return IsCtlColor(message) || message == WM_COMPAREITEM || message == WM_VKEYTOITEM ||
         message == WM_CHARTOITEM || message == WM_QUERYDRAGICON || message == WM_INITDIALOG;
}

}  // namespace

Dialog::~Dialog() {
  if (hwnd_) {
    HWND hwnd = hwnd_;
    // Unbinds before destroying, because the derived part of the object is already gone and must
    // not receive the messages that DestroyWindow sends.
    Unbind();
    DestroyWindow(hwnd);
  }
}

INT_PTR Dialog::RunModal(HWND owner) {
  // Reset before creation, since OnInitDialog runs inside CreateDialogParamW and may already call
  // EndDialog; the loop is then never entered.
  ended_ = false;
  result_ = 0;
  if (!CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId_), owner,
                          DialogProc, reinterpret_cast<LPARAM>(this)))
    return -1;
  // An owner that was already disabled, say by another modal dialog, stays disabled afterwards.
  const bool disableOwner = owner && IsWindowEnabled(owner);
  if (disableOwner) EnableWindow(owner, FALSE);
  if (!ended_ && !IsWindowVisible(hwnd_)) ShowWindow(hwnd_, SW_SHOWNORMAL);

  modalRunning_ = true;
  MSG message;
  bool quit = false;
  while (!ended_) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    // GetMessageW gives 0 for WM_QUIT and -1 for an error; only the first sets quit.
    if (got <= 0) {
      quit = got == 0;
      break;
    }
    if (OfferPreTranslate(message)) continue;
    if (hwnd_ && IsDialogMessageW(hwnd_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  modalRunning_ = false;
  // The owner is enabled before the dialog is destroyed, as Windows could not activate a disabled
  // owner and would bring another window forward.
  if (disableOwner) EnableWindow(owner, TRUE);
  if (hwnd_) {
    HWND hwnd = hwnd_;
    DestroyWindow(hwnd);
  }
  // This loop took WM_QUIT off the queue, so it is posted again with its exit code for the loop
  // outside.
  if (quit) PostQuitMessage(static_cast<int>(message.wParam));
  return result_;
}

bool Dialog::CreateModeless(HWND parent) {
  ended_ = false;
  result_ = 0;
  return CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId_), parent,
                            DialogProc, reinterpret_cast<LPARAM>(this)) != nullptr;
}

void Dialog::EndDialog(INT_PTR result) {
  result_ = result;
  ended_ = true;
  // A modeless dialog is only hidden here; its window lives on until it is destroyed elsewhere.
  if (hwnd_) {
    ShowWindow(hwnd_, SW_HIDE);
    PostMessageW(hwnd_, WM_NULL, 0, 0);  // wakes the modal loop
  }
}

bool Dialog::OfferPreTranslate(MSG& message) {
  for (HWND h = message.hwnd; h; h = GetParent(h)) {
    if (Window* window = Window::FromHandle(h))
      if (window->PreTranslateMessage(message)) return true;
    if (h == hwnd_) break;
  }
  return false;
}

HBRUSH Dialog::OnCtlColor(HDC dc, HWND control, UINT message) {
  // For WM_CTLCOLORDLG the handle is the dialog itself, which is not its own child and is left
  // out.
  if (control && control != hwnd_) {
    if (Window* child = Window::FromHandle(control)) {
      LRESULT answer = 0;
      if (child->OnReflectedMessage(message, reinterpret_cast<WPARAM>(dc),
                                    reinterpret_cast<LPARAM>(control), answer))
        return reinterpret_cast<HBRUSH>(answer);
    }
  }
  return nullptr;
}

void Dialog::GiveControlsUiFace() {
  // Must come before WM_GETFONT: while controlFont_ is set, HandleDialogMessage answers with it,
  // and the template font could not be found.
  controlFont_.Reset();
  // The template font stays the dialog manager's, which deletes it with the
  // window; ours is a copy in another face.
  HFONT templateFont = reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0));
  controlFont_.Reset(CreateUiFontLike(templateFont));
  if (!controlFont_) return;
  // Controls that chose a font of their own keep it.
  for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)) == templateFont)
      SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(controlFont_.Get()), FALSE);
  }
}

LRESULT Dialog::DefaultHandling(UINT, WPARAM, LPARAM) {
  defaultRequested_ = true;
  return 0;
}

INT_PTR Dialog::HandleDialogMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsCtlColor(message)) {
    HBRUSH brush = OnCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), message);
    // A null brush becomes FALSE, which leaves the colours to the system.
    return reinterpret_cast<INT_PTR>(brush);
  }
  if (message == WM_INITDIALOG) {
    GiveControlsUiFace();
    return OnInitDialog() ? TRUE : FALSE;
  }
  if (message == WM_GETFONT && controlFont_) {
    SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, reinterpret_cast<LONG_PTR>(controlFont_.Get()));
    return TRUE;
  }

  // Owner drawing goes to the object of the control that is drawn.
  if (message == WM_DRAWITEM || message == WM_MEASUREITEM) {
    HWND control = nullptr;
    if (message == WM_DRAWITEM) {
      const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (draw->CtlType != ODT_MENU) control = draw->hwndItem;
    } else {
      const auto* measure = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
      // WM_MEASUREITEM carries only the control's id, not its window.
      if (measure->CtlType != ODT_MENU) control = GetDlgItem(hwnd_, static_cast<int>(measure->CtlID));
    }
    if (Window* child = Window::FromHandle(control)) {
      LRESULT answer = 0;
      if (child->OnReflectedMessage(message, wParam, lParam, answer)) {
        SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, answer);
        return TRUE;
      }
    }
  }

  // A handler may send this dialog another message, so the flag is saved around Dispatch. If the
  // inner message asks for default handling, the outer one gets its own false back and still
  // counts as handled.
  const bool outerDefault = defaultRequested_;
  defaultRequested_ = false;
  const LRESULT answer = Dispatch(message, wParam, lParam);
  const bool handled = !defaultRequested_;
  defaultRequested_ = outerDefault;
  if (!handled) return FALSE;
  if (AnswersDirectly(message)) return static_cast<INT_PTR>(answer);
  if (hwnd_) SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, answer);
  return TRUE;
}

INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Dialog* dialog = static_cast<Dialog*>(Window::FromHandle(hwnd));
  if (!dialog && message == WM_INITDIALOG) {
    dialog = reinterpret_cast<Dialog*>(lParam);
    // Bound before the message is handled, so OnInitDialog can use hwnd_. Messages that arrive
    // before WM_INITDIALOG find no object and get FALSE.
    dialog->Bind(hwnd, Window::Kind::Dialog);
  }
  if (!dialog) return FALSE;
  return dialog->HandleDialogMessage(message, wParam, lParam);
}

}  // namespace corv::ui
