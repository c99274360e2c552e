// The service's monitor tables and each tablet's screen mapping.
#pragma once

namespace corv {

class CTablet;

void RefreshMonitors();
void UpdateScreenMap(CTablet& tablet, bool save);

}  // namespace corv
