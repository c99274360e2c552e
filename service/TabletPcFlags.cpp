/*
 * SetTabletPCFlags has an empty body, so calling it changes nothing.
 */
#include "service/TabletPcFlags.h"

#include "service/Tablet.h"

namespace corv {

void SetTabletPCFlags(CTablet& tablet) {}

}  // namespace corv
