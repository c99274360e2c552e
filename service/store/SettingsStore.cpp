#include "service/store/SettingsStore.h"

#include <cstdio>
#include <mutex>

#include "service/store/RestoreDefaults.h"
#include "service/ServiceGlobals.h"
#include "service/store/SettingsDocuments.h"
#include "service/store/SettingsEnvironment.h"
#include "service/device/Tablet.h"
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

void LoadTabletSettings(CTablet& tablet) {
  StoredTabletSettings stored;
  stored.Settings = tablet.m_Settings;
  stored.TabletMonitorNumber = tablet.m_Device.TabletMonitorNumber;
  TabletSettingsLoad result = Documents().LoadTabletSettings(tablet.m_Device.VendorId, tablet.m_Device.ProductId, stored);
  if (result == TabletSettingsLoad::Failed) {
    tablet.m_SettingsLoaded = false;
    return;
  }
  if (result == TabletSettingsLoad::Loaded) {
    tablet.m_Settings = stored.Settings;
    tablet.m_Device.TabletMonitorNumber = stored.TabletMonitorNumber;
    if (stored.Profiles) {
      std::lock_guard<std::mutex> lock(tablet.m_ProfileLock);
      tablet.m_Profiles = std::move(*stored.Profiles);
    }
  }
  tablet.m_SettingsLoaded = true;
}

bool SaveTabletSettings(CTablet& tablet) {
  if (!tablet.m_SettingsLoaded) return true;  // nothing of this tablet may be stored
  ProfileList profiles;
  {
    std::lock_guard<std::mutex> lock(tablet.m_ProfileLock);
    profiles = tablet.m_Profiles;
  }
  return Documents().SaveTabletSettings(tablet.m_Device.VendorId, tablet.m_Device.ProductId, tablet.m_Settings,
                                        tablet.m_Device.TabletMonitorNumber, profiles);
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
  std::vector<KeyFunction> factory;
  if (!ReadDefaults([&](XmlFile& file) { return ReadDefaultKeyRecords(file, device, category, factory); })) {
    return false;
  }
  return ApplyDefaultKeyRecords(factory, category, resetItem, list);
}

}  // namespace corv
