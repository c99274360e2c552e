/*
 * Builds what a settings store test starts from: a program folder with copies of the shipped XML
 * files and an application-data folder that has no user file yet. SetUp must run before
 * WriteUserFile, because the user file's path comes from the environment that SetUp fills in.
 */
#include "tests/service/store/SettingsStoreFixture.h"

#include <windows.h>

namespace corv::test {

namespace {

std::wstring ExeFolder() {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L'\\'));
}

}  // namespace

std::string SettingsStoreTest::ShippedFile(const wchar_t* name) {
  return ReadFileBytes(ExeFolder() + L"\\res\\" + name);
}

void SettingsStoreTest::SetUp() {
  // Paired with the CoUninitialize in TearDown.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  m_Environment.Program = m_Folder.Path() + L"\\program";
  m_Environment.AppData = m_Folder.Path() + L"\\appdata";
  CreateDirectoryW(m_Environment.Program.c_str(), nullptr);
  CreateDirectoryW((m_Environment.Program + L"\\res").c_str(), nullptr);
  CreateDirectoryW(m_Environment.AppData.c_str(), nullptr);
  std::string user = ShippedFile(L"config_user.xml");
  std::string defaults = ShippedFile(L"config_default.xml");
  // A fatal failure in SetUp keeps the test body from running.
  ASSERT_FALSE(user.empty());
  ASSERT_FALSE(defaults.empty());
  ASSERT_TRUE(WriteFileBytes(ShippedUserFile(), user));
  ASSERT_TRUE(WriteFileBytes(DefaultFile(), defaults));
}

void SettingsStoreTest::WriteUserFile(const std::string& xml) {
  // The result is ignored because the call also fails when the folder exists already; a folder
  // that is really missing makes the write below fail.
  CreateDirectoryW((m_Environment.AppData + L"\\Ostvale").c_str(), nullptr);
  ASSERT_TRUE(WriteFileBytes(UserFile(), xml));
}

}  // namespace corv::test
