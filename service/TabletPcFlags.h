// The system's "Tablet PC" flags, written when a tablet starts.
#pragma once

namespace corv {

class CTablet;

void SetTabletPCFlags(CTablet& tablet);

}  // namespace corv
