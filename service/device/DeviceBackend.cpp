#include "service/device/DeviceBackend.h"

#include <cstdlib>

namespace corv {

namespace {
DeviceBackend* g_Backend = nullptr;
// Opened once at start-up and kept for the life of the process.
DeviceIo* g_VirtualDigitizer = nullptr;
}  // namespace

DeviceBackend& Backend() {
  if (g_Backend == nullptr) std::abort();  // the entry point installs one first
  return *g_Backend;
}

void SetBackend(DeviceBackend* backend) { g_Backend = backend; }

DeviceIo* VirtualDigitizer() { return g_VirtualDigitizer; }

void SetVirtualDigitizer(std::unique_ptr<DeviceIo> device) {
  delete g_VirtualDigitizer;
  g_VirtualDigitizer = device.release();
}

}  // namespace corv
