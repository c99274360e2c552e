// Texts of the user interface come from the language file chosen once from
// the user's UI language. A section is read whole at its first lookup and
// kept until a file is chosen again, so lookups are user-interface thread
// only. A text holds at most 99 characters (kUiTextUnits less its end), as a
// lookup into a buffer of 100 units would give it; a missing file, section or
// key gives the empty text.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace corv::ui {

inline constexpr DWORD kUiTextUnits = 100;

// The chosen language file's path; empty until ChooseLanguageFile.
const wchar_t* LanguageFile();
// Picks the file for GetUserDefaultUILanguage() under appFolder\language.
void ChooseLanguageFile(const std::wstring& appFolder);
void ChooseLanguageFile(const std::wstring& appFolder, uint16_t uiLanguage);

std::wstring LoadUiText(const wchar_t* section, const wchar_t* key);

// The folder of the program's own executable, without trailing backslash.
std::wstring AppFolder();

}  // namespace corv::ui
