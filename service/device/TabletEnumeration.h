// Start-up discovery of the tablets and of the virtual digitizer device.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "service/device/DeviceBackend.h"

namespace corv {

// Opens every tablet present and lists it, then hands its handle to
// `listed`. Called once by start-up, without the tablet-list lock (each
// tablet takes it to be listed).
void EnumerateTablets(const std::function<void(uint64_t)>& listed);

// The first present HID interface that is the virtual digitizer; null when
// there is none. Called once by start-up.
std::unique_ptr<DeviceIo> FindVirtualDigitizer();
// Vendor 6A1D, product 0xFFFF, usage page 0xFF00.
bool IsVirtualDigitizer(DeviceIo& device);

}  // namespace corv
