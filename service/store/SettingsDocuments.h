// The two settings documents of the service: the user document
// ("config_user.xml", read when a tablet starts, written on every save) and
// the default document ("config_default.xml", factory values, only read).
//
// The user's stored settings are never lost to a failure: a user file that
// does not load is kept as "config_user.xml.bad" and the shipped file takes
// its place; a file that could not be read is never written over; a save
// replaces the file only with one that holds the whole document, and a save
// that cannot (a full disk) keeps the old file while the settings stay in
// memory for the next save. COM errors are caught here and reported as
// failures. Callers serialise all calls (the tablet-list lock).
#pragma once

#include <cstdint>
#include <memory>

#include "service/store/SettingsEnvironment.h"
#include "service/store/SettingsFile.h"
#include "service/store/SettingsFolder.h"
#include "shared/win/XmlFile.h"

namespace corv {

enum class TabletSettingsLoad {
  Loaded,            // the model's stored settings were read
  NothingStored,     // neither the user document nor the factory one holds the model
  Failed,            // an error while reading: nothing was taken
};

class SettingsDocuments {
 public:
  explicit SettingsDocuments(SettingsEnvironment& environment) : m_Environment(environment) {}

  // Finds the user folder, copies the shipped user file there when missing
  // and loads the user document (replacing any earlier one).
  void LoadUserConfig();
  void LoadDefaultConfig();

  // Reads the model's settings on top of `stored` (unchanged unless Loaded).
  TabletSettingsLoad LoadTabletSettings(uint16_t vendorId, uint16_t productId, StoredTabletSettings& stored);
  // Writes the tablet into the user document and saves the file. False when
  // nothing was saved.
  bool SaveTabletSettings(uint16_t vendorId, uint16_t productId, const TabletSettings& settings,
                          uint32_t tabletMonitorNumber, const ProfileList& profiles);
  // Saves the user document as it is (at exit), when there is one to save.
  bool SaveUserConfig();

  // The default document, or nullptr before LoadDefaultConfig.
  XmlFile* DefaultDocument() { return m_Default.get(); }
  const SettingsPaths& Paths() const { return m_Paths; }

 private:
  bool SaveUserDocument();
  void KeepDamagedUserFile();

  SettingsEnvironment& m_Environment;
  SettingsPaths m_Paths;
  std::unique_ptr<XmlFile> m_User;
  std::unique_ptr<XmlFile> m_Default;
  // The user file exists but could not be read or moved aside: it is never
  // written over.
  bool m_UserFileUnreadable = false;
};

}  // namespace corv
