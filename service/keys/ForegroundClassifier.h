// The foreground application as the key functions and the pen path see it:
// the image path of its process (for the profile choice) and its
// ApplicationCode.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace corv {

inline constexpr size_t kProcessPathUnits = 260;

// The full image path of the process that owns the window, into a buffer of
// kProcessPathUnits units (zeroed first). Returns its length, or 0 after
// printing why it could not be read.
size_t GetWindowProcessPath(HWND window, wchar_t* buffer);

// The image path of the foreground window's process; empty when unreadable.
std::u16string ForegroundProcessPath();

// Classifies the foreground application; also updates SflWindowPresent when
// the foreground window's class is none of the known ones.
int32_t ClassifyForegroundApplication();

// Whether an "sfl_window_class" window existed at the last classification of
// an unknown class (read by the relative mouse path).
bool SflWindowPresent();

}  // namespace corv
