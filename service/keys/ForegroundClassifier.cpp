/*
 * Asks Windows about the foreground window and turns the answers into an application code.
 * DesktopFacts fetches the raw facts on demand and ClassifyApplication decides from them, so the
 * rules make no window calls of their own. The process path can also be read alone, without a
 * classification. The one state kept between calls is the sfl flag, which a classification
 * replaces only if it looked for that window.
 */
#include "service/keys/ForegroundClassifier.h"

#include <psapi.h>

#include <atomic>
#include <cstdio>

#include "service/keys/core/ApplicationClassifier.h"
#include "shared/win/ScopedHandle.h"

namespace corv {
namespace {

std::atomic<uint8_t> g_SflWindowPresent{0};

class DesktopFacts : public ForegroundFacts {
 public:
  explicit DesktopFacts(HWND foreground) : m_Foreground(foreground) {}

  // The buffer starts zeroed, so a null or vanished window gives an empty class name.
  std::string ClassName() override {
    char name[260] = {};
    GetClassNameA(m_Foreground, name, sizeof(name));
    return name;
  }

  std::u16string ProcessPath() override {
    wchar_t path[kProcessPathUnits];
    const size_t length = GetWindowProcessPath(m_Foreground, path);
    return std::u16string(reinterpret_cast<const char16_t*>(path), length);
  }

  bool WindowOfClassExists(std::u16string_view className) override {
    const std::u16string name(className);
    return FindWindowW(reinterpret_cast<const wchar_t*>(name.c_str()), nullptr) != nullptr;
  }

  // Looks at the window under the cursor, which need not be the foreground one; its title is cut
  // to 49 characters.
  bool TitleUnderCursor(std::string* title) override {
    POINT cursor;
    if (!GetCursorPos(&cursor)) return false;
    HWND window = WindowFromPoint(cursor);
    if (!window) return false;
    char text[50] = {};
    GetWindowTextA(window, text, sizeof(text));
    *title = text;
    return true;
  }

 private:
  HWND m_Foreground;
};

}  // namespace

size_t GetWindowProcessPath(HWND window, wchar_t* buffer) {
  ZeroMemory(buffer, kProcessPathUnits * sizeof(wchar_t));
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (processId == 0) {
    std::printf("GetWindowThreadProcessId Error %lu\n", GetLastError());
    return 0;
  }
  // Not inheritable: the service starts programs of its own.
  ScopedHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
  if (!process) {
    std::printf("OpenProcess Error %lu\n", GetLastError());
    return 0;
  }
  const DWORD length = K32GetModuleFileNameExW(process.get(), nullptr, buffer, kProcessPathUnits);
  // Read before the handle is closed, as closing it may replace the error printed below.
  const DWORD error = GetLastError();
  process.reset();
  if (length == 0) {
    std::printf("GetModuleFileNameEx Error %lu\n", error);
    buffer[0] = 0;
    return 0;
  }
  buffer[kProcessPathUnits - 1] = 0;
  return static_cast<size_t>(lstrlenW(buffer));
}

std::u16string ForegroundProcessPath() {
  wchar_t path[kProcessPathUnits];
  const size_t length = GetWindowProcessPath(GetForegroundWindow(), path);
  return std::u16string(reinterpret_cast<const char16_t*>(path), length);
}

int32_t ClassifyForegroundApplication() {
  DesktopFacts facts(GetForegroundWindow());
  const Classification result = ClassifyApplication(facts);
  // A class the rules know leaves the flag as the last check set it.
  if (result.SflChecked) g_SflWindowPresent.store(result.SflPresent ? 1 : 0);
  return result.Code;
}

bool SflWindowPresent() { return g_SflWindowPresent.load() != 0; }

}  // namespace corv
