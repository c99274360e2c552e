/*
 * Questions a tablet through a QueryChannel and fills in its description. The order is fixed:
 * model name, coordinate format, capabilities, corrections, then mode commands and derived fields,
 * since later steps use what earlier ones stored. The controller kind selects the requests and
 * byte layouts. VendorId and ProductId must be set beforehand, as they are only read here. A
 * required read that fails returns its code at once and leaves the fields parsed so far in place.
 */
#include "service/device/core/DeviceQuery.h"
#include "shared/core/ByteOrder.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace corv {

namespace {

constexpr uint16_t kVendor6A1D = 0x6A1D;
constexpr uint16_t kVendor6A2E = 0x6A2E;
constexpr uint16_t kVendor6A3B = 0x6A3B;

// 24-bit coordinates of the 3-byte tablets.
uint32_t Le24(const uint8_t* p) { return ReadU16LE(p) | static_cast<uint32_t>(p[2]) << 16; }

// UTF-16 units of a byte buffer up to the first NUL unit.
size_t TextUnits(const uint8_t* bytes, size_t byteCount, std::vector<char16_t>& text) {
  text.clear();
  // Testing i + 1 skips an odd last byte: 5 bytes yield at most two units.
  for (size_t i = 0; i + 1 < byteCount; i += 2) {
    char16_t c = static_cast<char16_t>(ReadU16LE(bytes + i));
    if (c == 0) break;
    text.push_back(c);
  }
  return text.size();
}

void KeepModelName(QueryChannel& channel, const std::vector<char16_t>& text, DeviceDescription& device) {
  char narrow[256] = {};
  channel.ConvertToNarrow(text.data(), text.size(), narrow, sizeof narrow);
  // Guarantees an end for strlen below, whatever the conversion wrote.
  narrow[sizeof narrow - 1] = 0;
  std::memset(device.ModelName, 0, sizeof device.ModelName);
  // A longer name is cut to one byte less than the field, and the memset above supplies its NUL.
  std::memcpy(device.ModelName, narrow, std::min(std::strlen(narrow), sizeof device.ModelName - 1));
}

// Models whose capability strings announce controls they do not have.
struct ControlCountQuirk {
  uint16_t VendorId;
  uint16_t ProductId;
  bool NoHotkeys;
  bool NoDials;
};
constexpr ControlCountQuirk kControlCountQuirks[] = {
    {kVendor6A1D, 0x1002, true, false},
    {kVendor6A1D, 0x1004, false, true},
    {kVendor6A1D, 0x1005, true, false},
};

// The pen report's status bytes in range and out of range, by controller and
// product (0: any product of that controller).
struct RangeStatus {
  ControllerKind Kind;
  uint16_t ProductId;
  uint8_t InRange;
  uint8_t OutOfRange;
};
// The first matching row wins, so the row for product 0x004D has to stand before the WinUsb row
// for any product. In the other order that model would get 0x80 in range and 0xC0 out of range,
// the reverse of its own values.
constexpr RangeStatus kRangeStatuses[] = {
    {ControllerKind::WinUsb, 0x004D, 0xC0, 0x80},
    {ControllerKind::WinUsb, 0, 0x80, 0xC0},
    {ControllerKind::Hid, 0, 0xA0, 0xC0},
    {ControllerKind::Hid6A2E1001, 0, 0xA0, 0xC0},
};

void WriteCommand(QueryChannel& channel, const uint8_t (&command)[3], uint16_t outputReportLength) {
  // The command is padded with zeros to the device's report length and is never cut: a length of 0
  // gives 3 bytes, 64 gives 64.
  std::vector<uint8_t> report(std::max<size_t>(outputReportLength, sizeof command), 0);
  std::memcpy(report.data(), command, sizeof command);
  channel.WriteReport(report.data(), report.size());
}

}  // namespace

ControllerKind ClassifyController(uint16_t vendorId, uint16_t productId, bool isWinUsb) {
  // The connection type outranks the ids: a WinUSB device is not looked up in the table.
  if (isWinUsb) return ControllerKind::WinUsb;
  // Models with a controller of their own.
  constexpr struct {
    uint16_t VendorId;
    uint16_t ProductId;
    ControllerKind Kind;
  } kOwnControllers[] = {{kVendor6A2E, 0x1001, ControllerKind::Hid6A2E1001}};
  for (const auto& model : kOwnControllers) {
    if (model.VendorId == vendorId && model.ProductId == productId) return model.Kind;
  }
  return ControllerKind::Hid;
}

// The texts serve as printf formats. The firmware one takes the code as an int argument; the
// others contain no conversion. An unknown code, or success, gives an empty text.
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
  // Each coordinate takes one byte more here, so every later field sits two bytes further on.
  // Bytes 40 9C 01 give a MaxX of 0x019C40 = 105536; the two-byte layout would read 40 9C as
  // 40000.
  if (use3ByteCoords) {
    d.MaxX = Le24(b + 0);
    d.MaxY = Le24(b + 3);
    d.MaxPressure = ReadU16LE(b + 6);
    d.Resolution = ReadU16LE(b + 8);
    d.InfoByte = b[10];
    d.HotkeyCount = b[11];
    d.TouchCount = b[12];
    d.DialCount = b[13];
    d.SoftkeyCount = b[14];
  } else {
    d.MaxX = ReadU16LE(b + 0);
    d.MaxY = ReadU16LE(b + 2);
    d.MaxPressure = ReadU16LE(b + 4);
    d.Resolution = ReadU16LE(b + 6);
    d.InfoByte = b[8];
    d.HotkeyCount = b[9];
    d.TouchCount = b[10];
    d.DialCount = b[11];
    d.SoftkeyCount = b[12];
  }
}

// This layout puts the key and dial counts before the pressure. The block is not read for soft
// keys, touch or the info byte, so those are set to fixed values and nothing from an earlier query
// survives.
void ParseHid6A2ECapabilities(const uint8_t (&b)[kHidCapabilityBytes], DeviceDescription& d) {
  d.MaxX = ReadU16LE(b + 0);
  d.MaxY = ReadU16LE(b + 2);
  d.HotkeyCount = b[4];
  d.DialCount = b[5];
  d.MaxPressure = ReadU16LE(b + 6);
  d.Resolution = ReadU16LE(b + 8);
  d.InfoByte = 2;
  d.SoftkeyCount = 0;
  d.TouchCount = 0;
}

// The block is a string descriptor, so bytes 0 and 1 are its length and type. The hotkey and dial
// counts come from a second descriptor, through ParseWinUsbKeyCounts; the soft key and touch
// counts are left as they were.
void ParseWinUsbCapabilities(const uint8_t (&b)[kWinUsbCapabilityBytes], DeviceDescription& d) {
  d.MaxX = ReadU16LE(b + 2);
  d.MaxY = ReadU16LE(b + 4);
  d.InfoByte = b[6];
  d.MaxPressure = ReadU16LE(b + 8);
  d.Resolution = ReadU16LE(b + 10);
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
    // Keeps the text scan inside the buffer whatever count the channel reports.
    transferred = std::min(transferred, sizeof descriptor);
    // The first unit is the descriptor's length and type bytes, not text.
    if (transferred >= 2) TextUnits(descriptor + 2, transferred - 2, text);
  } else {
    uint8_t name[64] = {};
    if (!channel.ReadIndexedString(2, name, sizeof name)) return kQueryModelName;
    // Unlike the descriptor above, this text starts at byte 0.
    TextUnits(name, sizeof name, text);
  }
  KeepModelName(channel, text, d);

  // Coordinate width and tilt.
  if (kind == ControllerKind::Hid) {
    uint8_t flags[kHidCapabilityBytes] = {};
    // This read is optional: on failure both fields keep their earlier values and the query goes
    // on. It has to precede the capability read, whose layout depends on Use3ByteCoords.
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
    // The buffer starts zeroed, so fields that a short answer does not reach are read as 0.
    ParseWinUsbCapabilities(caps, d);
    uint8_t keys[kWinUsbCapabilityBytes] = {};
    if (!channel.ReadStringDescriptor(122, keys, sizeof keys, &transferred)) return kQueryWinUsbKeyCounts;
    ParseWinUsbKeyCounts(keys, d);
  } else if (kind == ControllerKind::Hid6A2E1001) {
    // The pause separates this request from the name request before it.
    channel.Wait(100);
    uint8_t caps[kHidCapabilityBytes] = {};
    if (!channel.ReadIndexedString(100, caps, sizeof caps)) return kQueryHidCapabilities;
    ParseHid6A2ECapabilities(caps, d);
  } else {
    uint8_t caps[kHidCapabilityBytes] = {};
    if (!channel.ReadIndexedString(20, caps, sizeof caps)) return kQueryHidCapabilities;
    ParseHidCapabilities(caps, d.Use3ByteCoords != 0, d);
  }

  // Runs after parsing, which would overwrite the zeros, and before the mode commands, which test
  // the counts. Product 0x1002 thus gets key reporting only if it also announces soft keys or
  // dials.
  for (const ControlCountQuirk& quirk : kControlCountQuirks) {
    if (quirk.VendorId != d.VendorId || quirk.ProductId != d.ProductId) continue;
    if (quirk.NoHotkeys) d.HotkeyCount = 0;
    if (quirk.NoDials) d.DialCount = 0;
  }

  // Firmware version and reporting mode.
  d.FirmwareVersion = 0;
  // For this controller no version is requested, so FirmwareVersion stays 0.
  if (kind == ControllerKind::Hid6A2E1001) {
    channel.Wait(100);
    WriteCommand(channel, kStartReporting6A2E, outputReportLength);
  } else if (kind == ControllerKind::Hid) {
    uint8_t firmware[6] = {};
    // Read before any mode command, so a failure here returns with the tablet's mode untouched.
    if (!channel.ReadIndexedString(21, firmware, sizeof firmware)) return kQueryFirmwareVersion;
    // Only the first four of the six bytes make up the version.
    d.FirmwareVersion = ReadU32LE(firmware);
    WriteCommand(channel, kSetDeviceMode, outputReportLength);
    d.DeviceMode = kSetDeviceMode[2];  // the tablet is in this mode now, whatever was recorded before
    // One command covers all three kinds of control, so a single nonzero count is enough to send
    // it.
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

  // Under vendor 6A1D, product 0x1001 counts as a pen display and 0x0008 does not; vendor 6A2E
  // gives 0 for every product.
  d.IsPenDisplay = (d.VendorId == kVendor6A3B || (d.VendorId == kVendor6A1D && d.ProductId > 0x1000)) ? 1 : 0;

  for (const RangeStatus& status : kRangeStatuses) {
    // A ProductId of 0 in the row matches any product of that controller.
    if (status.Kind != kind || (status.ProductId != 0 && status.ProductId != d.ProductId)) continue;
    d.InRangeStatus = status.InRange;
    d.OutOfRangeStatus = status.OutOfRange;
    break;
  }
  return kQueryOk;
}

}  // namespace corv
