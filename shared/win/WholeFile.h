// Files that are written whole or not at all. A full disk does not always
// say so: WriteFile then reports success with fewer bytes written and no
// error, a flush succeeds, and a copy can fail and leave a cut file behind.
// So the bytes go to a temporary file beside the target, whose write count
// and size are checked before it is moved into place.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace corv {

enum class ExistingFile {
  Replace,  // the new file takes the place of the one there
  Keep,     // a file already there stays, and the write fails with ERROR_ALREADY_EXISTS
};

// Writes `bytes` to "<path>.tmp", flushes it, checks that it holds them all
// and moves it to `path`. ERROR_SUCCESS when `path` now holds exactly
// `bytes`; otherwise the Win32 error (ERROR_DISK_FULL for a write that fell
// short), the temporary file is gone and `path` is as it was.
DWORD WriteWholeFile(const std::wstring& path, std::string_view bytes, ExistingFile existing);

// Reads the whole file into `bytes`; false when it cannot be read or is
// larger than `maxBytes`.
bool ReadWholeFile(const std::wstring& path, unsigned long long maxBytes, std::string& bytes);

}  // namespace corv
