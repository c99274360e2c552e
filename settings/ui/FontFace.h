// Fonts of the settings application. The user-interface face is not
// installed everywhere (Wine has none of the faces the skins name); a missing
// face falls back to an installed family instead of drawing nothing, and to
// one with Chinese, Japanese and Korean glyphs first, so every language file
// shows.
#pragma once

#include <windows.h>

#include <string>

namespace corv::ui {

// The face every skinned text uses.
inline constexpr wchar_t kUiFaceName[] = L"\u5FAE\u8F6F\u96C5\u9ED1";

bool IsFaceInstalled(const wchar_t* face);
// face when installed, else the first installed of the stand-ins: faces with
// CJK glyphs (Microsoft YaHei, SimSun, WenQuanYi Micro Hei, Noto Sans CJK),
// then the system's GUI face and common sans-serif families; else face
// unchanged.
std::wstring InstalledFaceFor(const wchar_t* face);

// True when the face has a glyph for every character of text.
bool FaceHasGlyphs(const wchar_t* face, const std::wstring& text);
// face when it shows every character of text, else the first installed
// stand-in that does; face when none does.
std::wstring FaceShowing(const wchar_t* face, const std::wstring& text);

// Pixel height, normal weight, ANSI character set, default output, clipping
// and quality, Swiss family; the face through InstalledFaceFor.
HFONT CreateFaceFont(int32_t height, const wchar_t* face);

// The font a dialog gives its controls in place of its template font: the
// template font's height, weight and style in the user-interface face (through
// InstalledFaceFor), so texts of every language file show on the controls.
// Null when the template font cannot be read.
HFONT CreateUiFontLike(HFONT templateFont);

}  // namespace corv::ui
