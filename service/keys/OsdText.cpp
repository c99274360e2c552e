/*
 * Finds the message bar by its window class and hands it the text in a send that blocks until it
 * is answered or times out.
 */
#include "service/keys/OsdText.h"

#include <windows.h>

#include "shared/core/ServiceMessages.h"

namespace corv {

bool SendOsdText(const std::u16string& text, uint32_t timeoutMs) {
  HWND bar = FindWindowW(reinterpret_cast<const wchar_t*>(kMessageBarWindowClass), nullptr);
  if (!bar) return false;
  COPYDATASTRUCT data = {};
  data.dwData = 0;
  // Counted in bytes with the terminating NUL: a text of 3 units gives 8.
  data.cbData = static_cast<DWORD>(2 * text.size() + 2);
  data.lpData = const_cast<char16_t*>(text.c_str());
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(bar, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, timeoutMs,
                             &result) != 0;
}

}  // namespace corv
