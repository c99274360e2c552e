// The system's "Tablet PC" flags, written when a tablet starts.
#pragma once

#include <cstdint>

namespace corv {

class CTablet;

void SetTabletPCFlags(CTablet& tablet);

// Writes "DeviceKind" and "IsTabletPC" under HKEY_LOCAL_MACHINE
// "SOFTWARE\Microsoft\Windows\Tablet PC" when the reported major version
// (the low byte of `version`, as GetVersion gives it) is 6. 0, or -1 when a
// value could not be set; a key that cannot be opened (no administrator
// rights) writes nothing and gives 0.
int WriteTabletPCFlags(uint32_t version);

}  // namespace corv
