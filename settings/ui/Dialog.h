// A dialog made from a template of the program's resources: modal with its
// own message loop, modeless, or as a child page of another dialog.
//
// The modal loop offers each queued message to PreTranslateMessage of the
// target window and of each parent up to the dialog before IsDialogMessage,
// so a page can take keys such as Escape or Enter for itself. Owner drawing
// and control colours are passed on to the child object they concern.
//
// The template's font names a face without Chinese, Japanese or Korean
// letters, so its controls would show boxes for those languages: before
// OnInitDialog every control that uses the template font gets it in the
// user-interface face (FontFace.h), and so do controls created later
// (WM_GETFONT answers with that font).
#pragma once

#include <windows.h>

#include "settings/ui/GdiObject.h"
#include "settings/ui/Window.h"

namespace corv::ui {

class Dialog : public Window {
 public:
  explicit Dialog(UINT templateId) : templateId_(templateId) {}
  // Destroys the window first: its controls use the control font.
  ~Dialog() override;

  UINT TemplateId() const { return templateId_; }

  // Runs the dialog until EndDialog; -1 when the template cannot be made.
  INT_PTR RunModal(HWND owner);
  // A modeless dialog, or a child page when the template has WS_CHILD.
  bool CreateModeless(HWND parent);
  void EndDialog(INT_PTR result);
  bool IsModalRunning() const { return modalRunning_; }
  // Whether EndDialog was called since the dialog was last made, and its
  // result.
  bool Ended() const { return ended_; }
  INT_PTR Result() const { return result_; }

  HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
  // The font of the dialog's controls; null before the dialog is made.
  HFONT ControlFont() const { return controlFont_.Get(); }

 protected:
  // Called for WM_INITDIALOG; the return value is that of WM_INITDIALOG.
  virtual bool OnInitDialog() { return true; }
  // WM_CTLCOLOR* of the dialog itself and of its controls. The default is the
  // answer of the control's own object, or null for the system's colours.
  virtual HBRUSH OnCtlColor(HDC dc, HWND control, UINT message);

  LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  friend INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);
  INT_PTR HandleDialogMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool OfferPreTranslate(MSG& message);
  void GiveControlsUiFace();

  UINT templateId_;
  OwnedFont controlFont_;
  INT_PTR result_ = 0;
  bool ended_ = false;
  bool modalRunning_ = false;
  bool defaultRequested_ = false;
};

INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);

}  // namespace corv::ui
