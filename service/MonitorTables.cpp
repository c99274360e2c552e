/*
 * Both functions have empty bodies, so calling them changes nothing.
 */
#include "service/MonitorTables.h"

#include "service/Tablet.h"

namespace corv {

void RefreshMonitors() {}
void UpdateScreenMap(CTablet& tablet, bool save) {}

}  // namespace corv
