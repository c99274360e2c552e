/*
 * Walks the HID members the backend enumerates, once to open and list tablets and once to find the
 * virtual digitizer. The tablet walk filters by hardware id and leaves the exact path check, the
 * duplicate check and the locking to OpenAndAddTablet. The digitizer walk has no such filter: it
 * opens one interface after another and asks the device itself for its ids and usage page.
 */
#include "service/device/TabletEnumeration.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "service/device/Tablet.h"
#include "service/device/TabletList.h"
#include "service/device/UsbConnection.h"
#include "service/device/core/DevicePath.h"

namespace corv {

void EnumerateTablets(const std::function<void(uint64_t)>& listed) {
  std::vector<HidMember> members;
  if (!Backend().EnumerateHidMembers(members)) return;
  for (const HidMember& member : members) {
    if (!member.HasHardwareId || !HardwareIdQualifies(UpperCaseDevicePath(member.HardwareId))) continue;
    // An unreadable interface skips only this member.
    if (!member.HasInterfacePath) {
      printf("SetupDiGetInterfaceDeviceDetail error %d \n", static_cast<int>(member.InterfaceError));
      continue;
    }
    const uint64_t handle = OpenAndAddTablet(UpperCaseDevicePath(member.InterfacePath));
    // Handle 0 means nothing was listed: the path was already listed, was refused or failed to
    // open, or was abandoned meanwhile. An empty `listed` is allowed.
    if (handle != 0 && listed) listed(handle);
  }
}

bool IsVirtualDigitizer(DeviceIo& device) {
  HidAttributes attributes;
  HidCapabilities caps;
  return device.GetAttributes(attributes) && attributes.VendorId == 0x6A1D && attributes.ProductId == 0xFFFF &&
         device.GetCapabilities(caps) && caps.UsagePage == 0xFF00;
}

std::unique_ptr<DeviceIo> FindVirtualDigitizer() {
  std::vector<HidMember> members;
  if (!Backend().EnumerateHidMembers(members)) {
    printf("SetupDiGetClassDevs failed: %x\n", static_cast<unsigned>(GetLastError()));
    return nullptr;
  }
  for (const HidMember& member : members) {
    if (!member.HasInterfacePath) {
      printf("Error: SetupDiGetInterfaceDeviceDetail failed\n");
      continue;
    }
    uint32_t error = 0;
    std::unique_ptr<DeviceIo> device = Backend().Open(member.InterfacePath, OpenMode::Synchronous, error);
    // A device that does not match is freed at the end of its pass, before the next one is opened.
    if (device && IsVirtualDigitizer(*device)) return device;
  }
  return nullptr;
}

}  // namespace corv
