// A real top-level window of the test process that records the keyboard and
// mouse messages it receives, and helpers to wait for them.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace corv::test {

// Pumps this thread's messages until done() or the time is up.
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 3000) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (done()) return true;
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(10);
  }
}

// The folder of the running test executable, with its trailing backslash.
inline std::wstring ExeFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

class TestWindow;

// A visible window kept for the rest of the test run (see the constructor).
TestWindow& KeptWindow(const wchar_t* className, const wchar_t* title, int x = 100, int y = 100);

class TestWindow {
 public:
  // Creates a window of the class (registered once per class name). A window
  // that only has to exist need not be visible: Wine takes about two seconds
  // to destroy a visible one.
  TestWindow(const wchar_t* className, const wchar_t* title, int x = 100, int y = 100, bool visible = true) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = &TestWindow::Proc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    RegisterClassW(&windowClass);
    m_Window = CreateWindowExW(0, className, title, WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0), x, y, 400, 300, nullptr,
                               nullptr, windowClass.hInstance, nullptr);
    SetWindowLongPtrW(m_Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~TestWindow() {
    if (m_Window) DestroyWindow(m_Window);
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  HWND Handle() const { return m_Window; }

  // Foreground, focused, with the cursor over its client area.
  bool Activate() {
    SetForegroundWindow(m_Window);
    SetFocus(m_Window);
    RECT client;
    GetClientRect(m_Window, &client);
    POINT centre = {(client.right) / 2, (client.bottom) / 2};
    ClientToScreen(m_Window, &centre);
    SetCursorPos(centre.x, centre.y);
    return PumpUntil([&] {
      if (GetForegroundWindow() == m_Window && GetFocus() == m_Window) return true;
      SetForegroundWindow(m_Window);
      SetFocus(m_Window);
      return false;
    });
  }

  // Waits until count events have arrived (and a moment more for strays),
  // then returns them joined by spaces and forgets them.
  std::string Take(size_t count, DWORD timeoutMs = 3000) {
    PumpUntil([&] { return m_Events.size() >= count; }, timeoutMs);
    PumpUntil([] { return false; }, 100);
    std::string out;
    for (const std::string& e : m_Events) {
      if (!out.empty()) out += ' ';
      out += e;
    }
    m_Events.clear();
    return out;
  }

  std::vector<std::string> Messages;  // WM_SERVICE_MESSAGE as "code:value"

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self) {
      const bool extended = (lParam >> 24) & 1;
      const std::string key = std::to_string(static_cast<unsigned>(wParam));
      switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: self->m_Events.push_back((extended ? "XD" : "D") + key); return 0;
        case WM_KEYUP:
        case WM_SYSKEYUP: self->m_Events.push_back((extended ? "XU" : "U") + key); return 0;
        case WM_LBUTTONDOWN: self->m_Events.push_back("L+"); return 0;
        case WM_LBUTTONUP: self->m_Events.push_back("L-"); return 0;
        case WM_RBUTTONDOWN: self->m_Events.push_back("R+"); return 0;
        case WM_RBUTTONUP: self->m_Events.push_back("R-"); return 0;
        case WM_MBUTTONDOWN: self->m_Events.push_back("M+"); return 0;
        case WM_MBUTTONUP: self->m_Events.push_back("M-"); return 0;
        case 0x0464:  // WM_SERVICE_MESSAGE
          self->Messages.push_back(std::to_string(wParam) + ":" + std::to_string(lParam));
          return 0;
        case WM_MOUSEWHEEL:
          self->m_Events.push_back("W" + std::to_string(GET_WHEEL_DELTA_WPARAM(wParam)));
          return 0;
        default: break;
      }
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  HWND m_Window = nullptr;
  std::vector<std::string> m_Events;
};

inline TestWindow& KeptWindow(const wchar_t* className, const wchar_t* title, int x, int y) {
  static std::vector<TestWindow*> kept;
  for (TestWindow* window : kept) {
    wchar_t name[256] = {};
    GetClassNameW(window->Handle(), name, 256);
    if (std::wstring(name) == className) return *window;
  }
  kept.push_back(new TestWindow(className, title, x, y));  // freed with the process
  return *kept.back();
}

}  // namespace corv::test
