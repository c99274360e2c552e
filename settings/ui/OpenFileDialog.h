// The system's file-open dialog for one existing file (the read-only box
// hidden, new style).
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace corv::ui {

// filter: pairs of description and pattern, each ended by a NUL, the list
// by a second NUL (as OPENFILENAMEW takes it). The chosen file's full path,
// or nothing when the user cancelled.
std::optional<std::wstring> ChooseFileToOpen(HWND owner, const wchar_t* filter);

}  // namespace corv::ui
