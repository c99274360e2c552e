// The device backend over the system's device stack: SetupAPI for the
// present HID interfaces, HID for attributes, capabilities and strings,
// WinUSB for the vendor 0x6A3B tablets.
#pragma once

#include "service/device/DeviceBackend.h"

namespace corv {

class RealDeviceBackend : public DeviceBackend {
 public:
  bool EnumerateHidMembers(std::vector<HidMember>& members) override;
  std::unique_ptr<DeviceIo> Open(const std::u16string& path, OpenMode mode, uint32_t& lastError) override;
};

}  // namespace corv
