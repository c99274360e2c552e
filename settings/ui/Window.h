// Base of every window object of the settings application: the object owns
// its HWND and sees the window's messages through one virtual OnMessage. Three
// ways to attach exist: a window of a class we register (plain), a dialog made
// from a template, and a control of a template that we subclass.
#pragma once

#include <windows.h>

namespace corv::ui {

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  HWND Handle() const { return hwnd_; }
  int Id() const { return hwnd_ ? GetDlgCtrlID(hwnd_) : 0; }

  // The object of a window that one of ours owns, or null.
  static Window* FromHandle(HWND hwnd);

  // A message from the queue on its way to this window or one of its
  // children, offered before the dialog manager sees it; true consumes it.
  virtual bool PreTranslateMessage(MSG& message) { return false; }

  // A message that the parent received about this window (owner drawing,
  // control colours, WM_COMMAND, WM_NOTIFY, WM_HSCROLL, WM_VSCROLL). True
  // when handled, with the answer in result; otherwise the parent handles it.
  virtual bool OnReflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return false;
  }

  // Offers a notification that a parent received (WM_COMMAND, WM_NOTIFY,
  // WM_HSCROLL, WM_VSCROLL) to the object of the control it comes from.
  static bool ReflectToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

 protected:
  enum class Kind { Plain, Dialog, Subclassed };

  // Messages of the window. Whatever a class leaves alone it passes on to
  // DefaultHandling.
  virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam);

  // Links the object and the window both ways; undone on WM_NCDESTROY.
  void Bind(HWND hwnd, Kind kind);
  void Unbind();
  // Routes a message through OnMessage; unbinds after WM_NCDESTROY.
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

  HWND hwnd_ = nullptr;
  Kind kind_ = Kind::Plain;

  friend LRESULT CALLBACK PlainWindowProc(HWND, UINT, WPARAM, LPARAM);
  friend LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  friend INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);
};

LRESULT CALLBACK PlainWindowProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

// Registers a window class whose windows route to the Window object given as
// the creation parameter (CreateWindowExW's last argument).
bool RegisterPlainWindowClass(WNDCLASSEXW wc);

}  // namespace corv::ui
