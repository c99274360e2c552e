// Fonts of the settings application. The user-interface face is not
// installed everywhere (Wine has none of the faces the skins name); a missing
// face falls back to an installed family instead of drawing nothing.
#pragma once

#include <windows.h>

#include <string>

namespace corv::ui {

// The face every skinned text uses.
inline constexpr wchar_t kUiFaceName[] = L"\u5FAE\u8F6F\u96C5\u9ED1";

bool IsFaceInstalled(const wchar_t* face);
// face when installed, else the first installed of the system's GUI face and
// a few common sans-serif families, else face unchanged.
std::wstring InstalledFaceFor(const wchar_t* face);

// Pixel height, normal weight, ANSI character set, default output, clipping
// and quality, Swiss family; the face through InstalledFaceFor.
HFONT CreateFaceFont(int32_t height, const wchar_t* face);

}  // namespace corv::ui
