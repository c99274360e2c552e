/*
 * Connects the tablet objects to one process-wide pair of settings documents. Loads and saves pass
 * through a local copy of the tablet's settings or profiles, and the tablet's Loaded flag links
 * them: a load sets it, and a save does nothing without it. Restores read factory values from the
 * default document through ReadDefaults, which turns COM errors into a plain false. The
 * environment must be chosen before the documents are first used.
 */
#include "service/store/SettingsStore.h"

#include <cstdio>
#include <mutex>

#include "service/store/RestoreDefaults.h"
#include "service/ServiceGlobals.h"
#include "service/store/SettingsDocuments.h"
#include "service/store/SettingsEnvironment.h"
#include "service/store/core/DefaultKeyRecords.h"

namespace corv {

namespace {

SettingsEnvironment* g_Environment = nullptr;

SettingsEnvironment& Environment() {
  if (g_Environment == nullptr) {
    // Never destroyed, like the rest of the process-wide state.
    static SystemSettingsEnvironment* system = new SystemSettingsEnvironment(Globals().ServiceIsAdmin);
    g_Environment = system;
  }
  return *g_Environment;
}

// The environment is bound at the first call; a later SetSettingsEnvironment no longer reaches
// these documents.
SettingsDocuments& Documents() {
  static SettingsDocuments* documents = new SettingsDocuments(Environment());
  return *documents;
}

// Runs a reader of the default document; errors count as "nothing restored".
template <typename Reader>
bool ReadDefaults(Reader reader) {
  XmlFile* defaults = Documents().DefaultDocument();
  if (defaults == nullptr) return false;
  try {
    return reader(*defaults);
  } catch (const ComError& error) {
    std::printf("default settings not read: COM error 0x%08lX\n", static_cast<unsigned long>(error.Result()));
    return false;
  }
}

}  // namespace

void SetSettingsEnvironment(SettingsEnvironment* environment) { g_Environment = environment; }

void LoadUserConfig() { Documents().LoadUserConfig(); }

void LoadDefaultConfig() { Documents().LoadDefaultConfig(); }

void LoadTabletSettings(const TabletSettingsFields& tablet) {
  // Starts from the tablet's present values, because groups missing in the document leave their
  // values as they are and would otherwise end up as the structure's initial ones.
  StoredTabletSettings stored;
  stored.Settings = tablet.Settings;
  stored.TabletMonitorNumber = tablet.Device.TabletMonitorNumber;
  TabletSettingsLoad result = Documents().LoadTabletSettings(tablet.Device.VendorId, tablet.Device.ProductId, stored);
  if (result == TabletSettingsLoad::Failed) {
    // Blocks SaveTabletSettings, which would otherwise write the tablet's present values over
    // stored ones that merely could not be read.
    tablet.Loaded = false;
    return;
  }
  if (result == TabletSettingsLoad::Loaded) {
    tablet.Settings = stored.Settings;
    tablet.Device.TabletMonitorNumber = stored.TabletMonitorNumber;
    // Without a stored profile list the tablet keeps its own; the lock is needed only for the
    // replacement.
    if (stored.Profiles) {
      std::lock_guard<std::mutex> lock(tablet.ProfileLock);
      tablet.Profiles = std::move(*stored.Profiles);
    }
  }
  // Also reached for NothingStored, so that the first save can create the model's element.
  tablet.Loaded = true;
}

bool SaveTabletSettings(const TabletSettingsFields& tablet) {
  // Reported as success because skipping the save is intended here, not a failed write.
  if (!tablet.Loaded) return true;  // nothing of this tablet may be stored
  // The profiles are copied so that the lock is released before the document and file work, which
  // may be slow.
  ProfileList profiles;
  {
    std::lock_guard<std::mutex> lock(tablet.ProfileLock);
    profiles = tablet.Profiles;
  }
  return Documents().SaveTabletSettings(tablet.Device.VendorId, tablet.Device.ProductId, tablet.Settings,
                                        tablet.Device.TabletMonitorNumber, profiles);
}

void SaveUserConfigAtExit() { Documents().SaveUserConfig(); }

bool RestoreDefaultPenInfo(const DeviceDescription& device, TabletSettings& settings) {
  return ReadDefaults([&](XmlFile& file) { return ReadDefaultPenInfo(file, device, settings); });
}

bool RestoreDefaultWorkArea(const DeviceDescription& device, TabletSettings& settings) {
  return ReadDefaults([&](XmlFile& file) { return ReadDefaultWorkArea(file, device, settings); });
}

bool RestoreDefaultScreenMap(const DeviceDescription& device, TabletSettings& settings) {
  return ReadDefaults([&](XmlFile& file) { return ReadDefaultScreenMap(file, device, settings); });
}

bool RestoreDefaultCalibration(const DeviceDescription& device, TabletSettings& settings) {
  return ReadDefaults([&](XmlFile& file) { return ReadDefaultCalibration(file, device, settings); });
}

bool RestoreDefaultKeyList(const DeviceDescription& device, KeyCategory category, int32_t resetItem,
                           std::vector<KeyFunction>& list) {
  // Factory records are collected apart from `list`, so an error while reading them leaves the
  // caller's records unchanged. ProfileLock is not taken here, as the caller already holds it.
  std::vector<KeyFunction> factory;
  if (!ReadDefaults([&](XmlFile& file) { return ReadDefaultKeyRecords(file, device, category, factory); })) {
    return false;
  }
  return ApplyDefaultKeyRecords(factory, category, resetItem, list);
}

}  // namespace corv
