// One opened tablet interface and its read thread.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "service/device/DeviceBackend.h"
#include "service/Thread.h"
#include "shared/win/ScopedHandle.h"
#include "service/device/core/DevicePath.h"

namespace corv {

// Where the read thread hands every report it reads: the connection's owner.
class ReportReceiver {
 public:
  virtual ~ReportReceiver() = default;
  virtual void ReceiveReport(const uint8_t* bytes, size_t length) = 0;
};

class CUsbConnection : public CThread {
 public:
  CUsbConnection();
  ~CUsbConnection() override;

  // The read thread: reads one report at a time and pushes it to the owner.
  void Run() override;
  // From any thread: ends the read thread soon (a running read is cancelled).
  void RequestStop();

  std::unique_ptr<DeviceIo> m_Device;  // null until opened
  char16_t DevicePath[kDevicePathUnits] = {};  // upper-cased
  char16_t ConnectionVendorText[9] = {};
  char16_t ConnectionProductText[9] = {};
  uint16_t UsbVendorId = 0;
  uint16_t UsbProductId = 0;
  std::atomic<ReportReceiver*> m_Owner{nullptr};
  std::atomic<int32_t> StopRequested{0};
  int32_t IsWinUsb = 0;
  uint8_t InPipeId = 0;
  uint16_t InputReportLength = 0;   // HID, report id included; 0 for WinUSB
  uint16_t OutputReportLength = 0;  // HID; 0 for WinUSB

 private:
  ScopedHandle m_StopEvent;  // set with StopRequested, so that waits between failed reads end at once
};

// Accepts and opens one device interface path; 1 on success, 0 on failure.
int OpenDevice(CUsbConnection& connection, const std::u16string& path);

// Writes one output report of the given length, waiting at most 1000 ms;
// whether the write completed in that time.
bool WriteOutputReport(CUsbConnection& connection, const uint8_t* bytes, size_t length);

}  // namespace corv
