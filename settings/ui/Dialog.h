// A dialog made from a template of the program's resources: modal with its
// own message loop, modeless, or as a child page of another dialog.
//
// The modal loop offers each queued message to PreTranslateMessage of the
// target window and of each parent up to the dialog before IsDialogMessage,
// so a page can take keys such as Escape or Enter for itself. Owner drawing
// and control colours are passed on to the child object they concern.
#pragma once

#include <windows.h>

#include "settings/ui/Window.h"

namespace corv::ui {

class Dialog : public Window {
 public:
  explicit Dialog(UINT templateId) : templateId_(templateId) {}

  UINT TemplateId() const { return templateId_; }

  // Runs the dialog until EndDialog; -1 when the template cannot be made.
  INT_PTR RunModal(HWND owner);
  // A modeless dialog, or a child page when the template has WS_CHILD.
  bool CreateModeless(HWND parent);
  void EndDialog(INT_PTR result);
  bool IsModalRunning() const { return modalRunning_; }

  HWND Item(int id) const { return GetDlgItem(hwnd_, id); }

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

  UINT templateId_;
  INT_PTR result_ = 0;
  bool ended_ = false;
  bool modalRunning_ = false;
  bool defaultRequested_ = false;
};

INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);

}  // namespace corv::ui
