// Which language file the settings application reads, from the user's UI
// language id. Every id outside the table takes English.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace corv {

inline constexpr size_t kMaxPathUnits = 260;  // path units including the terminator

// File name inside the "language" folder, e.g. u"German.ini".
const char16_t* LanguageFileName(uint16_t uiLanguage);

// Writes "<appFolder>\language\<file>" with its terminator into out. A path
// that would not fit leaves out empty and returns false: a cut path would name
// some other file.
bool FormatLanguageFilePath(std::u16string_view appFolder, uint16_t uiLanguage,
                            char16_t (&out)[kMaxPathUnits]);

}  // namespace corv
