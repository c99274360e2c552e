// The seam between the service and the device stack: enumeration of the HID
// interfaces, opening one, its HID attributes, capabilities and strings,
// WinUSB descriptors and pipes, overlapped reads and writes. Corvenna.exe
// uses the SetupAPI/HID/WinUSB implementation; the scripted-tablet service
// plugs in devices that a test describes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corv {

struct HidAttributes {
  uint16_t VendorId = 0;
  uint16_t ProductId = 0;
  uint16_t VersionNumber = 0;
};

struct HidCapabilities {
  uint16_t UsagePage = 0;
  uint16_t Usage = 0;
  uint16_t InputReportLength = 0;   // report id included
  uint16_t OutputReportLength = 0;
};

struct UsbPipe {
  uint8_t PipeId = 0;  // bit 7 set for an IN pipe
  uint16_t MaximumPacketSize = 0;
};

enum class ReadStatus {
  Completed,  // the buffer holds a report
  Pending,    // still running after the wait
  Failed,     // failed or cancelled: start a new read
};

// One opened device interface.
class DeviceIo {
 public:
  virtual ~DeviceIo() = default;

  virtual bool GetAttributes(HidAttributes& attributes) = 0;
  // False for a device without HID capabilities (the WinUSB tablets).
  virtual bool GetCapabilities(HidCapabilities& capabilities) = 0;
  // HID indexed string into buffer (bytes long); false when unreadable.
  virtual bool GetIndexedString(uint32_t index, uint8_t* buffer, size_t bytes) = 0;

  virtual bool InitializeWinUsb() = 0;
  virtual bool GetStringDescriptor(uint8_t index, uint16_t languageId, uint8_t* buffer, size_t bytes,
                                   size_t* transferred) = 0;
  // Endpoint count of alternate setting 0 of the WinUSB interface.
  virtual bool QueryInterfaceEndpointCount(uint8_t& endpoints) = 0;
  virtual bool QueryPipe(uint8_t pipeIndex, UsbPipe& pipe) = 0;

  // Overlapped read, one at a time, from the reading thread: BeginRead
  // starts it (from the WinUSB pipe when pipeId is non-zero), WaitRead waits
  // for it, FinishRead cancels a read still running and waits until it has
  // ended. The buffer must stay valid until the read has ended.
  virtual bool BeginRead(uint8_t* buffer, size_t length, uint8_t pipeId) = 0;
  virtual ReadStatus WaitRead(uint32_t timeoutMs) = 0;
  virtual void FinishRead() = 0;
  // From any thread: makes a running read end at once (it reports Failed).
  virtual void CancelRead() = 0;

  // Writes one output report; waits at most timeoutMs and cancels the write
  // after that. Safe to call from several threads at once.
  virtual bool Write(const uint8_t* bytes, size_t length, uint32_t timeoutMs) = 0;

  virtual uint32_t LastError() = 0;
};

// One member of the set of present HID interfaces.
struct HidMember {
  bool HasHardwareId = false;
  std::u16string HardwareId;  // its first hardware id
  bool HasInterfacePath = false;
  std::u16string InterfacePath;
  uint32_t InterfaceError = 0;  // system error when the path could not be read
};

enum class OpenMode {
  Overlapped,   // tablets: read and write shared, overlapped I/O
  Synchronous,  // the virtual digitizer: read shared only, synchronous I/O
};

class DeviceBackend {
 public:
  virtual ~DeviceBackend() = default;
  // The present HID interfaces in member order; false when there is no set.
  virtual bool EnumerateHidMembers(std::vector<HidMember>& members) = 0;
  // Null when the path cannot be opened; lastError then holds the system error.
  virtual std::unique_ptr<DeviceIo> Open(const std::u16string& path, OpenMode mode, uint32_t& lastError) = 0;
};

// The backend in use; set once before the service starts.
DeviceBackend& Backend();
void SetBackend(DeviceBackend* backend);

// The virtual digitizer found at start-up; null when it was absent.
DeviceIo* VirtualDigitizer();
void SetVirtualDigitizer(std::unique_ptr<DeviceIo> device);

}  // namespace corv
