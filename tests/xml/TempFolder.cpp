/*
 * Gives a test a folder of its own under the temporary path and moves whole files as raw bytes.
 * RemoveTree and RemoveFolderContents call each other down the tree, contents before folder,
 * because RemoveDirectoryW takes only an empty folder. Results of deleting and of creating the
 * folder are ignored.
 */
#include "tests/xml/TempFolder.h"

#include <windows.h>

#include <atomic>

namespace corv::test {

namespace {

void RemoveTree(const std::wstring& folder) {
  RemoveFolderContents(folder);
  RemoveDirectoryW(folder.c_str());
}

}  // namespace

void RemoveFolderContents(const std::wstring& folder) {
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    std::wstring name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    std::wstring path = folder + L"\\" + name;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      RemoveTree(path);
    } else {
      // DeleteFileW refuses a read-only file, so its attributes are reset first.
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(path.c_str());
    }
  } while (FindNextFileW(find, &entry));
  FindClose(find);
}

TempFolder::TempFolder() {
  static std::atomic<unsigned> counter{0};
  wchar_t base[MAX_PATH];
  DWORD length = GetTempPathW(MAX_PATH, base);
  std::wstring root(base, length);
  if (!root.empty() && root.back() == L'\\') root.pop_back();
  // Process id and counter keep names apart across processes and objects, for example corv-4120-1
  // and corv-4120-2.
  m_Path = root + L"\\corv-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
  // Process ids are reused, so an earlier run may have left a folder of this name; removing it
  // lets the new one start empty.
  RemoveTree(m_Path);
  CreateDirectoryW(m_Path.c_str(), nullptr);
}

TempFolder::~TempFolder() { RemoveTree(m_Path); }

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

std::string ReadFileBytes(const std::wstring& path) {
  // Shared for delete too, so that a reading test never blocks a save that
  // replaces the file.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  // A file that cannot be opened reads as empty, like one without bytes; FileExists tells them
  // apart.
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace corv::test
