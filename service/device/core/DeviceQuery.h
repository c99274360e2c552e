// The device query of a tablet: reads its model name, capabilities and
// firmware version and puts it into the reporting mode the service expects.
// The sequence is pure; the channel does the device I/O.
#pragma once

#include <cstddef>
#include <cstdint>

#include "service/core/TabletState.h"

namespace corv {

// How a tablet is read and queried.
enum class ControllerKind {
  Hid,          // HID, capabilities in indexed string 20
  Hid6A2E1001,  // HID vendor 6A2E product 0x1001: capabilities in string 100, its own start command
  WinUsb,       // vendor 0x6A3B: string descriptors over WinUSB
};

ControllerKind ClassifyController(uint16_t vendorId, uint16_t productId, bool isWinUsb);

// The device side of the query.
class QueryChannel {
 public:
  virtual ~QueryChannel() = default;
  // HID indexed string into a zeroed buffer of the given size; false when unreadable.
  virtual bool ReadIndexedString(uint32_t index, uint8_t* buffer, size_t bytes) = 0;
  // USB string descriptor (language 0) into a zeroed buffer; transferred is
  // the number of bytes received (at most bytes).
  virtual bool ReadStringDescriptor(uint8_t index, uint8_t* buffer, size_t bytes, size_t* transferred) = 0;
  // One output report of exactly the given length.
  virtual void WriteReport(const uint8_t* bytes, size_t length) = 0;
  virtual void Wait(uint32_t milliseconds) = 0;
  // The system error code of the last failed read.
  virtual uint32_t LastError() = 0;
  // Converts UTF-16 text to 8-bit text in the calling thread's code page,
  // NUL-terminated within outBytes.
  virtual void ConvertToNarrow(const char16_t* text, size_t units, char* out, size_t outBytes) = 0;
};

// The query's results, 0 or one of these.
enum QueryError : int {
  kQueryOk = 0,
  kQueryModelName = -1,
  kQueryHidCapabilities = -2,
  kQueryWinUsbCapabilities = -3,
  kQueryWinUsbKeyCounts = -4,
  kQueryFirmwareVersion = -5,
  kQuerySwitchPenData = -6,
};

// The line printed for a failed query (a printf format; the firmware one takes
// the system error code).
const char* QueryErrorMessage(int code);

// Runs the query on a description whose VendorId and ProductId are set.
// Fields read before a failure stay as read. Mode commands are written with
// the connection's output report length (at least the three command bytes).
int QueryDeviceInfo(DeviceDescription& device, ControllerKind kind, uint16_t outputReportLength,
                    QueryChannel& channel);

// Capability layouts; each reads a zero-filled buffer of at least the given size.
inline constexpr size_t kHidCapabilityBytes = 20;      // indexed strings 20, 22, 100
inline constexpr size_t kWinUsbCapabilityBytes = 100;  // descriptors 100 and 122
void ParseHidCapabilities(const uint8_t (&bytes)[kHidCapabilityBytes], bool use3ByteCoords,
                          DeviceDescription& device);
void ParseHid6A2ECapabilities(const uint8_t (&bytes)[kHidCapabilityBytes], DeviceDescription& device);
void ParseWinUsbCapabilities(const uint8_t (&bytes)[kWinUsbCapabilityBytes], DeviceDescription& device);
void ParseWinUsbKeyCounts(const uint8_t (&bytes)[kWinUsbCapabilityBytes], DeviceDescription& device);

// The reporting mode commands (first three bytes of an output report).
inline constexpr uint8_t kSetDeviceMode[3] = {0x09, 0x01, 0x04};
inline constexpr uint8_t kKeyReportingOn[3] = {0x09, 0x02, 0x02};
inline constexpr uint8_t kTouchReportingOn[3] = {0x09, 0x03, 0x02};
inline constexpr uint8_t kStartReporting6A2E[3] = {0x01, 0x90, 0x01};

}  // namespace corv
