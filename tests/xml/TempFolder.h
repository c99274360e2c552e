// A fresh folder under the temporary folder, removed with its files.
#pragma once

#include <string>

namespace corv::test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::wstring& Path() const { return m_Path; }
  std::wstring File(const std::wstring& name) const { return m_Path + L"\\" + name; }

 private:
  std::wstring m_Path;
};

// Whole-file helpers for the tests (bytes as they are on disk).
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);
std::string ReadFileBytes(const std::wstring& path);
bool FileExists(const std::wstring& path);
// Removes every file and folder inside `folder`, which stays.
void RemoveFolderContents(const std::wstring& folder);

}  // namespace corv::test
