// A second process for the key tests: a foreground window of a given class
// (its process path is what the classifier and the profile choice read), or
// a message bar of class "MsgDisplay" that logs every text it is sent.
//   keys_window_helper window <class> <title>
//   keys_window_helper msgdisplay <log file> [hang]
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::wstring g_LogPath;
bool g_Hang = false;

LRESULT CALLBACK HelperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    if (g_Hang) Sleep(4000);  // a message bar that hangs, on purpose
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!g_LogPath.empty() && data->cbData >= 2 && data->lpData) {
      const int units = static_cast<int>(data->cbData / 2);
      std::string line;
      line.resize(static_cast<size_t>(units) * 4 + 1);
      const int length = WideCharToMultiByte(CP_UTF8, 0, static_cast<const wchar_t*>(data->lpData), units - 1,
                                             line.data(), static_cast<int>(line.size()), nullptr, nullptr);
      line.resize(length > 0 ? static_cast<size_t>(length) : 0);
      if (FILE* log = _wfopen(g_LogPath.c_str(), L"ab")) {
        std::fprintf(log, "%s|%lu|%lu\n", line.c_str(), static_cast<unsigned long>(data->dwData),
                     static_cast<unsigned long>(data->cbData));
        std::fclose(log);
      }
    }
    return 1;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  const std::wstring mode = argv[1];
  std::wstring className;
  std::wstring title;
  if (mode == L"window" && argc >= 4) {
    className = argv[2];
    title = argv[3];
  } else if (mode == L"msgdisplay") {
    className = L"MsgDisplay";
    g_LogPath = argv[2];
    g_Hang = argc >= 4 && std::wstring(argv[3]) == L"hang";
  } else {
    return 2;
  }
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = HelperProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = className.c_str();
  if (!RegisterClassW(&windowClass)) return 3;
  HWND window = CreateWindowExW(0, className.c_str(), title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 500, 300,
                                200, nullptr, nullptr, windowClass.hInstance, nullptr);
  if (!window) return 4;
  SetForegroundWindow(window);
  // Ends by itself in case the test that started it is gone.
  SetTimer(window, 1, 30000, nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER) break;
    DispatchMessageW(&message);
  }
  return 0;
}
