/*
 * Ties a C++ object to a window handle and routes the window's messages to it. Bind stores the
 * object in a window property, which FromHandle reads back; a plain window is bound on
 * WM_NCCREATE, while a subclassed one also carries the object in its subclass data. Both window
 * procedures go through Dispatch, which first offers a control's notification to that control's
 * own object, then calls OnMessage, and unbinds after WM_NCDESTROY.
 */
#include "settings/ui/Window.h"

#include <commctrl.h>

namespace corv::ui {

namespace {
const wchar_t kObjectProperty[] = L"CorvWindowObject";
constexpr UINT_PTR kSubclassId = 0xC0F1;
}  // namespace

Window::~Window() {
  if (hwnd_) {
    HWND hwnd = hwnd_;
    // Unbinding first keeps the messages sent by DestroyWindow from reaching this object, whose
    // derived part is already destroyed.
    Unbind();
    DestroyWindow(hwnd);
  }
}

Window* Window::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  return static_cast<Window*>(GetPropW(hwnd, kObjectProperty));
}

LRESULT Window::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefaultHandling(message, wParam, lParam);
}

LRESULT Window::DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (kind_) {
    case Kind::Subclassed: return DefSubclassProc(hwnd_, message, wParam, lParam);
    case Kind::Plain: return DefWindowProcW(hwnd_, message, wParam, lParam);
    case Kind::Dialog: break;  // the dialog class answers this itself
  }
  return 0;
}

void Window::Bind(HWND hwnd, Kind kind) {
  hwnd_ = hwnd;
  kind_ = kind;
  SetPropW(hwnd, kObjectProperty, this);
  if (kind == Kind::Subclassed)
    SetWindowSubclass(hwnd, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void Window::Unbind() {
  if (!hwnd_) return;
  if (kind_ == Kind::Subclassed) RemoveWindowSubclass(hwnd_, SubclassProc, kSubclassId);
  RemovePropW(hwnd_, kObjectProperty);
  hwnd_ = nullptr;
}

bool Window::ReflectToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  HWND control = nullptr;
  switch (message) {
    case WM_COMMAND:  // menus and accelerators have no control
    case WM_HSCROLL:  // a window's own scroll bars have none either
    case WM_VSCROLL:
      control = reinterpret_cast<HWND>(lParam);
      break;
    case WM_NOTIFY:
      if (lParam) control = reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
      break;
    default:
      return false;
  }
  // A control that no Window is bound to gives null here, and its message goes on to OnMessage.
  Window* child = FromHandle(control);
  return child && child->OnReflectedMessage(message, wParam, lParam, result);
}

LRESULT Window::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT reflected = 0;
  if (ReflectToControl(message, wParam, lParam, reflected)) return reflected;
  const LRESULT result = OnMessage(message, wParam, lParam);
  // WM_NCDESTROY is the last message a window gets; clearing hwnd_ after it keeps the destructor
  // from destroying the window again.
  if (message == WM_NCDESTROY) Unbind();
  return result;
}

LRESULT CALLBACK PlainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = Window::FromHandle(hwnd);
  // The object arrives as the last argument of CreateWindowExW; messages sent before WM_NCCREATE,
  // such as WM_GETMINMAXINFO, get the default handling.
  if (!window && message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    window = static_cast<Window*>(create->lpCreateParams);
    if (window) window->Bind(hwnd, Window::Kind::Plain);
  }
  if (!window) return DefWindowProcW(hwnd, message, wParam, lParam);
  return window->Dispatch(message, wParam, lParam);
}

LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR refData) {
  auto* window = reinterpret_cast<Window*>(refData);
  return window->Dispatch(message, wParam, lParam);
}

bool RegisterPlainWindowClass(WNDCLASSEXW wc) {
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = PlainWindowProc;
  if (!wc.hInstance) wc.hInstance = GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // Registering a name twice fails, so a class already there counts as success and keeps its
  // earlier settings.
  if (GetClassInfoExW(wc.hInstance, wc.lpszClassName, &existing)) return true;
  return RegisterClassExW(&wc) != 0;
}

}  // namespace corv::ui
