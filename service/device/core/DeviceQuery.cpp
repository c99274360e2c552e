#include "service/device/core/DeviceQuery.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace corv {

namespace {

constexpr uint16_t kVendor6A1D = 0x6A1D;
constexpr uint16_t kVendor6A2E = 0x6A2E;
constexpr uint16_t kVendor6A3B = 0x6A3B;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le24(const uint8_t* p) { return p[0] | p[1] << 8 | static_cast<uint32_t>(p[2]) << 16; }
uint32_t Le32(const uint8_t* p) { return Le24(p) | static_cast<uint32_t>(p[3]) << 24; }

// UTF-16 units of a byte buffer up to the first NUL unit.
size_t TextUnits(const uint8_t* bytes, size_t byteCount, std::vector<char16_t>& text) {
  text.clear();
  for (size_t i = 0; i + 1 < byteCount; i += 2) {
    char16_t c = static_cast<char16_t>(Le16(bytes + i));
    if (c == 0) break;
    text.push_back(c);
  }
  return text.size();
}

void KeepModelName(QueryChannel& channel, const std::vector<char16_t>& text, DeviceDescription& device) {
  char narrow[256] = {};
  channel.ConvertToNarrow(text.data(), text.size(), narrow, sizeof narrow);
  narrow[sizeof narrow - 1] = 0;
  std::memset(device.ModelName, 0, sizeof device.ModelName);
  std::memcpy(device.ModelName, narrow, std::min(std::strlen(narrow), sizeof device.ModelName - 1));
}

void WriteCommand(QueryChannel& channel, const uint8_t (&command)[3], uint16_t outputReportLength) {
  std::vector<uint8_t> report(std::max<size_t>(outputReportLength, sizeof command), 0);
  std::memcpy(report.data(), command, sizeof command);
  channel.WriteReport(report.data(), report.size());
}

}  // namespace

ControllerKind ClassifyController(uint16_t vendorId, uint16_t productId, bool isWinUsb) {
  if (isWinUsb) return ControllerKind::WinUsb;
  if (vendorId == kVendor6A2E && productId == 0x1001) return ControllerKind::Hid6A2E1001;
  return ControllerKind::Hid;
}

const char* QueryErrorMessage(int code) {
  switch (code) {
    case kQueryModelName: return "get model name error \n";
    case kQueryHidCapabilities: return "get tablet info error \n";
    case kQueryWinUsbCapabilities: return "get tablet cora info error \n";
    case kQueryWinUsbKeyCounts: return "get tablet hotkey info error \n";
    case kQueryFirmwareVersion: return "get firmware version error %d\n";
    case kQuerySwitchPenData: return "switch pen data error \n";
    default: return "";
  }
}

void ParseHidCapabilities(const uint8_t (&b)[kHidCapabilityBytes], bool use3ByteCoords,
                          DeviceDescription& d) {
  if (use3ByteCoords) {
    d.MaxX = Le24(b + 0);
    d.MaxY = Le24(b + 3);
    d.MaxPressure = Le16(b + 6);
    d.Resolution = Le16(b + 8);
    d.InfoByte = b[10];
    d.HotkeyCount = b[11];
    d.TouchCount = b[12];
    d.DialCount = b[13];
    d.SoftkeyCount = b[14];
  } else {
    d.MaxX = Le16(b + 0);
    d.MaxY = Le16(b + 2);
    d.MaxPressure = Le16(b + 4);
    d.Resolution = Le16(b + 6);
    d.InfoByte = b[8];
    d.HotkeyCount = b[9];
    d.TouchCount = b[10];
    d.DialCount = b[11];
    d.SoftkeyCount = b[12];
  }
}

void ParseHid6A2ECapabilities(const uint8_t (&b)[kHidCapabilityBytes], DeviceDescription& d) {
  d.MaxX = Le16(b + 0);
  d.MaxY = Le16(b + 2);
  d.HotkeyCount = b[4];
  d.DialCount = b[5];
  d.MaxPressure = Le16(b + 6);
  d.Resolution = Le16(b + 8);
  d.InfoByte = 2;
  d.SoftkeyCount = 0;
  d.TouchCount = 0;
}

void ParseWinUsbCapabilities(const uint8_t (&b)[kWinUsbCapabilityBytes], DeviceDescription& d) {
  d.MaxX = Le16(b + 2);
  d.MaxY = Le16(b + 4);
  d.InfoByte = b[6];
  d.MaxPressure = Le16(b + 8);
  d.Resolution = Le16(b + 10);
}

void ParseWinUsbKeyCounts(const uint8_t (&b)[kWinUsbCapabilityBytes], DeviceDescription& d) {
  d.HotkeyCount = b[3];
  d.DialCount = b[4];
}

int QueryDeviceInfo(DeviceDescription& d, ControllerKind kind, uint16_t outputReportLength,
                    QueryChannel& channel) {
  std::memset(d.ModelName, 0, sizeof d.ModelName);
  std::vector<char16_t> text;

  // Model name.
  if (kind == ControllerKind::WinUsb) {
    uint8_t descriptor[128] = {};
    size_t transferred = 0;
    if (!channel.ReadStringDescriptor(6, descriptor, sizeof descriptor, &transferred)) return kQueryModelName;
    transferred = std::min(transferred, sizeof descriptor);
    // The first unit is the descriptor's length and type bytes, not text.
    if (transferred >= 2) TextUnits(descriptor + 2, transferred - 2, text);
  } else {
    uint8_t name[64] = {};
    if (!channel.ReadIndexedString(2, name, sizeof name)) return kQueryModelName;
    TextUnits(name, sizeof name, text);
  }
  KeepModelName(channel, text, d);

  // Coordinate width and tilt.
  if (kind == ControllerKind::Hid) {
    uint8_t flags[kHidCapabilityBytes] = {};
    if (channel.ReadIndexedString(22, flags, sizeof flags)) {
      d.Use3ByteCoords = flags[2];
      d.HasTilt = flags[3];
    }
  }

  // Capabilities.
  if (kind == ControllerKind::WinUsb) {
    uint8_t caps[kWinUsbCapabilityBytes] = {};
    size_t transferred = 0;
    if (!channel.ReadStringDescriptor(100, caps, sizeof caps, &transferred)) return kQueryWinUsbCapabilities;
    ParseWinUsbCapabilities(caps, d);
    uint8_t keys[kWinUsbCapabilityBytes] = {};
    if (!channel.ReadStringDescriptor(122, keys, sizeof keys, &transferred)) return kQueryWinUsbKeyCounts;
    ParseWinUsbKeyCounts(keys, d);
  } else if (kind == ControllerKind::Hid6A2E1001) {
    channel.Wait(100);
    uint8_t caps[kHidCapabilityBytes] = {};
    if (!channel.ReadIndexedString(100, caps, sizeof caps)) return kQueryHidCapabilities;
    ParseHid6A2ECapabilities(caps, d);
  } else {
    uint8_t caps[kHidCapabilityBytes] = {};
    if (!channel.ReadIndexedString(20, caps, sizeof caps)) return kQueryHidCapabilities;
    ParseHidCapabilities(caps, d.Use3ByteCoords != 0, d);
  }

  // Per-model quirks.
  if (d.VendorId == kVendor6A1D) {
    if (d.ProductId == 0x1005 || d.ProductId == 0x1002) d.HotkeyCount = 0;
    if (d.ProductId == 0x1004) d.DialCount = 0;
  }

  // Firmware version and reporting mode.
  d.FirmwareVersion = 0;
  if (kind == ControllerKind::Hid6A2E1001) {
    channel.Wait(100);
    WriteCommand(channel, kStartReporting6A2E, outputReportLength);
  } else if (kind == ControllerKind::Hid) {
    uint8_t firmware[6] = {};
    if (!channel.ReadIndexedString(21, firmware, sizeof firmware)) return kQueryFirmwareVersion;
    d.FirmwareVersion = Le32(firmware);
    WriteCommand(channel, kSetDeviceMode, outputReportLength);
    d.DeviceMode = kSetDeviceMode[2];  // the tablet is in this mode now, whatever was recorded before
    if (d.HotkeyCount != 0 || d.SoftkeyCount != 0 || d.DialCount != 0) {
      channel.Wait(100);
      WriteCommand(channel, kKeyReportingOn, outputReportLength);
    }
    if (d.TouchCount != 0) {
      channel.Wait(100);
      WriteCommand(channel, kTouchReportingOn, outputReportLength);
    }
  } else {
    // The tablet switches to pen reporting when this descriptor is read.
    uint8_t ignored[128] = {};
    size_t transferred = 0;
    if (!channel.ReadStringDescriptor(123, ignored, sizeof ignored, &transferred)) return kQuerySwitchPenData;
  }

  d.IsPenDisplay = (d.VendorId == kVendor6A3B || (d.VendorId == kVendor6A1D && d.ProductId > 0x1000)) ? 1 : 0;

  if (kind != ControllerKind::WinUsb) {
    d.InRangeStatus = 0xA0;
    d.OutOfRangeStatus = 0xC0;
  } else if (d.ProductId == 0x004D) {
    d.InRangeStatus = 0xC0;
    d.OutOfRangeStatus = 0x80;
  } else {
    d.InRangeStatus = 0x80;
    d.OutOfRangeStatus = 0xC0;
  }
  return kQueryOk;
}

}  // namespace corv
