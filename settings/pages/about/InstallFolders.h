// The folders the diagnose tool checks and repairs. The program uses the
// real ones; tests give a folder tree of their own.
#pragma once

#include <string>

namespace corv {

struct InstallFolders {
  bool windows64 = true;
  std::wstring programFolder;       // holds res\ and the spare Wintab32 builds
  std::wstring userSettingsFolder;  // the user's "Ostvale" settings folder
  std::wstring systemFolder;        // native system folder (64-bit copy on 64-bit Windows)
  std::wstring systemFolder32;      // the 32-bit system folder; on 32-bit Windows the native one

  // This machine's folders, for the program's own user.
  static InstallFolders ForThisSystem();

  std::wstring UserFile() const { return userSettingsFolder + L"\\config_user.xml"; }
  std::wstring FactoryFile() const { return programFolder + L"\\res\\config_default.xml"; }
  std::wstring ShippedUserFile() const { return programFolder + L"\\res\\config_user.xml"; }
  // The installation's spare of the factory file, beside the programs.
  std::wstring ShippedFactoryFile() const { return programFolder + L"\\config_default.xml"; }
  std::wstring Wintab32() const { return systemFolder32 + L"\\WinTab32.dll"; }
  std::wstring Wintab64() const { return systemFolder + L"\\WinTab32.dll"; }
  std::wstring Source32() const { return programFolder + L"\\WinTab32.32.dll"; }
  std::wstring Source64() const { return programFolder + L"\\WinTab32.64.dll"; }
};

}  // namespace corv
