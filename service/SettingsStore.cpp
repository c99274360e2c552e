#include "service/SettingsStore.h"

#include "service/Tablet.h"

namespace corv {

// Until the settings files are read, tablets run with their defaults.
void LoadUserConfig() {}
void LoadDefaultConfig() {}
void LoadTabletSettings(CTablet& tablet) {}
void SaveTabletSettings(CTablet& tablet) {}
void SaveUserConfigAtExit() {}

}  // namespace corv
