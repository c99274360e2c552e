// The user and default settings files and each tablet's settings in them.
// Callers hold the tablet-list lock.
#pragma once

namespace corv {

class CTablet;

void LoadUserConfig();
void LoadDefaultConfig();
void LoadTabletSettings(CTablet& tablet);
void SaveTabletSettings(CTablet& tablet);
void SaveUserConfigAtExit();

}  // namespace corv
