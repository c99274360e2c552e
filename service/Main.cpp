// Corvenna.exe: the service with the system's device stack.
#include <windows.h>

#include "service/device/DeviceBackend.h"
#include "service/device/RealDeviceBackend.h"
#include "service/ServiceMain.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  static corv::RealDeviceBackend backend;
  corv::SetBackend(&backend);
  corv::RunService();
  return 0;
}
