// A tablet as the scripted-tablet service plugs it in: ids, report lengths,
// the HID indexed strings and WinUSB string descriptors it answers (as byte
// images; an absent one fails to read). Written as the arguments of the
// control channel's "plug" command: "vid=6A1D pid=0003 mi=2 in=12 out=12
// istr2=<hex> ... desc100=<hex> nocaps=1 winusbfail=1 holdopen=1 usage=FF00
// path=...".
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace corv::scripted {

struct ScriptedTabletDescription {
  uint16_t VendorId = 0;
  uint16_t ProductId = 0;
  uint8_t Interface = 0;
  uint16_t InputReportLength = 0;   // HID input report length, or the WinUSB IN pipe's packet size
  uint16_t OutputReportLength = 0;
  uint16_t UsagePage = 0x000D;
  bool HasHidCapabilities = true;   // false for the WinUSB tablets
  bool WinUsbFails = false;         // WinUSB initialisation fails
  // Its first open as a tablet (overlapped), once it has succeeded, waits
  // until the control channel releases it ("release <name>"), so that a test
  // can unplug the device while start-up is opening it. (For a tablet present
  // at start-up: an arrival's open would hold up the "plug" reply.)
  bool HoldOpen = false;
  std::map<uint32_t, std::vector<uint8_t>> IndexedStrings;
  std::map<uint32_t, std::vector<uint8_t>> Descriptors;
  std::string Path;  // empty: a HID interface path made from the ids and the name
};

// The five controller families: "hid2" (HID 2-byte), "hid3tilt" (HID 3-byte
// with tilt), "6a2e" (vendor 6A2E product 0x1001), "winusb47" and "winusb4d"
// (vendor 0x6A3B products 0x0047 and 0x004D).
bool FamilyDescription(const std::string& family, ScriptedTabletDescription& description);
const std::vector<std::string>& FamilyNames();

std::string ToPlugArguments(const ScriptedTabletDescription& description);
// Applies "key=value" words in order ("family=..." first resets to a family).
bool ApplyPlugArguments(const std::vector<std::string>& words, ScriptedTabletDescription& description,
                        std::string& error);

std::string ToHex(const uint8_t* bytes, size_t count);
bool FromHex(const std::string& text, std::vector<uint8_t>& bytes);
// A HID indexed string's bytes for a text (UTF-16LE, no terminator).
std::vector<uint8_t> Utf16Bytes(const std::string& ascii);
// A USB string descriptor image: length, type 3, then the UTF-16LE text.
std::vector<uint8_t> StringDescriptor(const std::string& ascii);

}  // namespace corv::scripted
