// A program of its own for the end-to-end tests: one window whose title lists
// the virtual-key codes of the keys it received ("keys:17,81,"), so a test
// in another process can read what reached the program in front.
#include <windows.h>

#include <string>

namespace {

std::wstring g_keys = L"keys:";

LRESULT CALLBACK WitnessProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      g_keys += std::to_wstring(wParam) + L",";
      SetWindowTextW(window, g_keys.c_str());
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = WitnessProc;
  wc.hInstance = instance;
  wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  wc.lpszClassName = L"CorvKeyWitnessApp";
  RegisterClassW(&wc);
  CreateWindowExW(0, wc.lpszClassName, g_keys.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 1500, 700, 320, 200,
                  nullptr, nullptr, instance, nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
