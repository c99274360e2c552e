/*
 * Keeps the user's settings document and the shipped default one, reads a tablet's settings from
 * the first with the second as fallback, and writes changes back to the user's file.
 * LoadUserConfig has to run first: without a user document nothing is read and saves return false.
 * m_UserFileUnreadable links loading and saving: it is set when a file is on disk but could not be
 * loaded, and it blocks both saves so that this file is not overwritten.
 */
#include "service/store/SettingsDocuments.h"

#include <windows.h>

#include <cstdio>

namespace corv {

namespace {

// The document element of a user file started from nothing.
constexpr const wchar_t* kRootName = L"Config";

void PrintComError(const char* what, const ComError& error) {
  std::printf("%s: COM error 0x%08lX\n", what, static_cast<unsigned long>(error.Result()));
}

// The settings stay in memory: the next save writes them when it can.
void PrintSaveFailure(const std::wstring& file, const ComError& error) {
  std::printf("user settings %ls not saved: COM error 0x%08lX\n", file.c_str(),
              static_cast<unsigned long>(error.Result()));
}

}  // namespace

void SettingsDocuments::LoadUserConfig() {
  m_User.reset();
  m_UserFileUnreadable = false;
  m_Paths = FindUserConfigFolder(m_Environment);
  CopyShippedUserFile(m_Environment, m_Paths);
  m_User = std::make_unique<XmlFile>(m_Paths.UserFile.c_str());
  try {
    // Load returns 0 on success. A failure with no file on disk is no damage: the document stays
    // without a root, and SaveTabletSettings may create one.
    if (m_User->Load() == 0) return;
    if (FileExists(m_Paths.UserFile)) KeepDamagedUserFile();
  } catch (const ComError& error) {
    PrintComError("user settings not loaded", error);
    // After a COM error the file is not moved aside, only protected from being overwritten.
    m_UserFileUnreadable = FileExists(m_Paths.UserFile);
  }
}

// Renames the file to ".bad", replacing an earlier one, then copies the shipped file again and
// loads that. If the rename fails, the damaged file stays and saving is blocked.
void SettingsDocuments::KeepDamagedUserFile() {
  const std::wstring kept = m_Paths.UserFile + L".bad";
  const DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  bool moved = false;
  // Writing to the shipped folder needs no user write scope; SaveUserDocument makes the same
  // distinction.
  if (m_Paths.UserFolderIsShipped) {
    moved = MoveFileExW(m_Paths.UserFile.c_str(), kept.c_str(), flags);
  } else {
    UserWriteScope scope(m_Environment);
    moved = scope.Allowed() && MoveFileExW(m_Paths.UserFile.c_str(), kept.c_str(), flags);
  }
  if (!moved) {
    std::printf("user settings %ls could not be loaded and stay as they are; changes will not be saved\n",
                m_Paths.UserFile.c_str());
    m_UserFileUnreadable = true;
    return;
  }
  std::printf("user settings %ls could not be loaded; kept as %ls, starting from the shipped settings\n",
              m_Paths.UserFile.c_str(), kept.c_str());
  CopyShippedUserFile(m_Environment, m_Paths);
  m_User = std::make_unique<XmlFile>(m_Paths.UserFile.c_str());
  // A second failure is not moved aside again, which would replace the ".bad" file just kept; it
  // only blocks saving.
  if (m_User->Load() != 0 && FileExists(m_Paths.UserFile)) m_UserFileUnreadable = true;
}

void SettingsDocuments::LoadDefaultConfig() {
  SettingsPaths shipped = ShippedSettingsPaths(m_Environment);
  m_Default = std::make_unique<XmlFile>(shipped.DefaultFile.c_str());
  try {
    m_Default->Load();
  } catch (const ComError& error) {
    PrintComError("default settings not loaded", error);
  }
}

TabletSettingsLoad SettingsDocuments::LoadTabletSettings(uint16_t vendorId, uint16_t productId,
                                                         StoredTabletSettings& stored) {
  if (!m_User) return TabletSettingsLoad::NothingStored;
  try {
    if (ReadTabletSettings(*m_User, vendorId, productId, stored)) return TabletSettingsLoad::Loaded;
  } catch (const ComError& error) {
    PrintComError("tablet settings not loaded", error);
    // A read error is kept apart from an unknown model, so factory values do not silently take the
    // place of settings the user may have.
    return TabletSettingsLoad::Failed;
  }
  // A model the user's file does not know yet (a file older than the
  // tablet) starts from its factory settings: from nothing, its work area
  // would be empty and every pen report dropped.
  if (!m_Default) return TabletSettingsLoad::NothingStored;
  try {
    // Read into a copy, so that an error halfway does not leave stored with part of the factory
    // values.
    StoredTabletSettings factory = stored;
    if (!ReadTabletSettings(*m_Default, vendorId, productId, factory)) return TabletSettingsLoad::NothingStored;
    stored = std::move(factory);
    return TabletSettingsLoad::Loaded;
  } catch (const ComError& error) {
    PrintComError("factory settings not loaded", error);
    return TabletSettingsLoad::NothingStored;
  }
}

bool SettingsDocuments::SaveTabletSettings(uint16_t vendorId, uint16_t productId, const TabletSettings& settings,
                                           uint32_t tabletMonitorNumber, const ProfileList& profiles) {
  if (!m_User || m_UserFileUnreadable || m_Paths.UserFile.empty()) return false;
  try {
    if (!m_User->HasRoot()) {
      // Only a user file that is not there may be started afresh.
      if (FileExists(m_Paths.UserFile)) return false;
      m_User->CreateRoot(kRootName);
    }
    WriteTabletSettings(*m_User, vendorId, productId, settings, tabletMonitorNumber, profiles);
    return SaveUserDocument();
  } catch (const ComError& error) {
    PrintSaveFailure(m_Paths.UserFile, error);
    return false;
  }
}

// Unlike SaveTabletSettings this does not create a root, so a document that never got any content
// is not written.
bool SettingsDocuments::SaveUserConfig() {
  if (!m_User || !m_User->HasRoot() || m_UserFileUnreadable) return false;
  try {
    return SaveUserDocument();
  } catch (const ComError& error) {
    PrintSaveFailure(m_Paths.UserFile, error);
    return false;
  }
}

// Does not catch ComError; both callers do, and report it.
bool SettingsDocuments::SaveUserDocument() {
  if (m_Paths.UserFolderIsShipped) return SUCCEEDED(m_User->Save());
  // The scope has to live until Save has returned, since the write happens under it.
  UserWriteScope scope(m_Environment);
  if (!scope.Allowed()) return false;
  return SUCCEEDED(m_User->Save());
}

}  // namespace corv
