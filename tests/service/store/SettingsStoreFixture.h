// A program folder with the shipped settings files and a desktop user's
// application-data folder, both under a fresh temporary folder, and the
// scripted environment that points the settings store at them.
#pragma once

#include <gtest/gtest.h>

#include <objbase.h>

#include <string>

#include "service/store/SettingsDocuments.h"
#include "service/store/SettingsEnvironment.h"
#include "tests/xml/TempFolder.h"

namespace corv::test {

class ScriptedSettingsEnvironment : public SettingsEnvironment {
 public:
  std::wstring Program;
  std::wstring AppData;
  uint32_t Major = 10;
  bool WritesAllowed = true;
  int AppDataLookups = 0;
  int WritesBegun = 0;
  int WritesEnded = 0;

  std::wstring ProgramFolder() override { return Program; }
  uint32_t MajorVersion() override { return Major; }
  std::wstring DesktopUserAppData() override {
    ++AppDataLookups;
    return AppData;
  }
  bool BeginUserWrite() override {
    if (!WritesAllowed) return false;
    ++WritesBegun;
    return true;
  }
  void EndUserWrite() override { ++WritesEnded; }
};

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override { CoUninitialize(); }

  // The shipped files of the repository, as installed beside the program.
  static std::string ShippedFile(const wchar_t* name);
  std::wstring UserFile() const { return m_Environment.AppData + L"\\Ostvale\\config_user.xml"; }
  std::wstring ShippedUserFile() const { return m_Folder.Path() + L"\\program\\res\\config_user.xml"; }
  std::wstring DefaultFile() const { return m_Folder.Path() + L"\\program\\res\\config_default.xml"; }
  // Puts `xml` in place as the user's file (the folder is created).
  void WriteUserFile(const std::string& xml);

  TempFolder m_Folder;
  ScriptedSettingsEnvironment m_Environment;
};

}  // namespace corv::test
