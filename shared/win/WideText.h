// The pure core keeps UTF-16 text as char16_t, Win32 as wchar_t: on Windows
// both are the same 16-bit units, so the shell converts by copying.
#pragma once

#include <string>
#include <string_view>

namespace corv {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide text is UTF-16");

inline std::wstring ToWide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
inline std::u16string FromWide(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }

}  // namespace corv
