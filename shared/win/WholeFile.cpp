/*
 * Writes and reads files as one block, with failures returned as Win32 codes or false. A write
 * goes through WriteAndCheck into a temporary file and then through MoveIntoPlace, so the target
 * is not touched until the new bytes have been checked. Any failure on the way deletes the
 * temporary file.
 */
#include "shared/win/WholeFile.h"

#include "shared/win/ScopedHandle.h"

namespace corv {

namespace {

// A failed call may leave the last error at zero, which the callers would take for success.
DWORD LastErrorOr(DWORD fallback) {
  const DWORD error = GetLastError();
  return error != ERROR_SUCCESS ? error : fallback;
}

// Opened without sharing, so the handle must be closed before the file can be renamed; that
// happens when this function returns.
DWORD WriteAndCheck(const std::wstring& path, std::string_view bytes) {
  const ScopedHandle file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return LastErrorOr(ERROR_WRITE_FAULT);
  const DWORD size = static_cast<DWORD>(bytes.size());
  DWORD written = 0;
  if (!WriteFile(file.get(), bytes.data(), size, &written, nullptr)) return LastErrorOr(ERROR_WRITE_FAULT);
  if (written != size) return ERROR_DISK_FULL;
  if (!FlushFileBuffers(file.get())) return LastErrorOr(ERROR_WRITE_FAULT);
  LARGE_INTEGER onDisk{};
  if (!GetFileSizeEx(file.get(), &onDisk)) return LastErrorOr(ERROR_READ_FAULT);
  if (static_cast<unsigned long long>(onDisk.QuadPart) != bytes.size()) return ERROR_DISK_FULL;
  return ERROR_SUCCESS;
}

// Another program reading the file (an editor, a virus scanner, Lantrel)
// holds it for a moment; the rename is tried again for up to half a second
// rather than dropping what was written.
DWORD MoveIntoPlace(const std::wstring& temporary, const std::wstring& path, ExistingFile existing) {
  DWORD flags = MOVEFILE_WRITE_THROUGH;
  if (existing == ExistingFile::Replace) flags |= MOVEFILE_REPLACE_EXISTING;
  for (int attempt = 0;; ++attempt) {
    if (MoveFileExW(temporary.c_str(), path.c_str(), flags)) return ERROR_SUCCESS;
    const DWORD error = LastErrorOr(ERROR_WRITE_FAULT);
    // Only errors that a passing reader can cause are retried: 26 tries with 25 sleeps of 20 ms
    // make the half second. With Keep, a file already there ends the loop at once.
    if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || attempt == 25) return error;
    Sleep(20);
  }
}

}  // namespace

DWORD WriteWholeFile(const std::wstring& path, std::string_view bytes, ExistingFile existing) {
  if (path.empty()) return ERROR_BAD_PATHNAME;
  // WriteFile takes a 32-bit count, and a larger size would be cut by the cast in WriteAndCheck.
  if (bytes.size() > MAXDWORD) return ERROR_FILE_TOO_LARGE;
  const std::wstring temporary = path + L".tmp";
  DWORD error = WriteAndCheck(temporary, bytes);
  if (error == ERROR_SUCCESS) error = MoveIntoPlace(temporary, path, existing);
  if (error != ERROR_SUCCESS) DeleteFileW(temporary.c_str());
  return error;
}

bool ReadWholeFile(const std::wstring& path, unsigned long long maxBytes, std::string& bytes) {
  const ScopedHandle file(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  LARGE_INTEGER size{};
  // The sign is tested before the cast, which would turn a negative size into a huge one.
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > maxBytes ||
      size.QuadPart > MAXDWORD) {
    return false;
  }
  bytes.assign(static_cast<size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  // An empty file succeeds with zero bytes read. After a failed or short read, `bytes` already has
  // the new size, so callers must not use it.
  if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size()) {
    return false;
  }
  return true;
}

}  // namespace corv
