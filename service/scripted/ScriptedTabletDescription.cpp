/*
 * Converts between the text arguments that describe a tablet and the description the scripted
 * backend plugs in. ApplyPlugArguments changes one description word by word; its "family" word
 * goes to FamilyDescription, which resets the description and fills it from the model table and
 * the byte images built here. ToPlugArguments goes the other way and writes text the parser reads
 * back. The order of words matters, since a later word overrides an earlier one.
 */
#include "service/scripted/ScriptedTabletDescription.h"

#include <cstdio>
#include <cstdlib>

#include "service/device/core/TabletModels.h"

namespace corv::scripted {

namespace {

// Low byte first: 5080 is 0x13D8 and is stored as D8 13. Bits above the sixteenth are dropped, and
// the caller must have sized b to hold at + 2 bytes.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = (v >> 8) & 0xFF;
}
void Put24(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  Put16(b, at, v);
  b[at + 2] = (v >> 16) & 0xFF;
}

// Succeeds only when the whole text is a number up to limit; otherwise value keeps what it had.
// Text that overflows, or a negative such as "-1", comes back from strtoul as a huge number and so
// fails the limit check.
bool ParseNumber(const std::string& text, int base, uint32_t limit, uint32_t& value) {
  if (text.empty() || text.size() > 10) return false;
  char* end = nullptr;
  unsigned long parsed = std::strtoul(text.c_str(), &end, base);
  if (*end != 0 || parsed > limit) return false;
  value = static_cast<uint32_t>(parsed);
  return true;
}

}  // namespace

std::string ToHex(const uint8_t* bytes, size_t count) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
  }
  return text;
}

// Empty text is valid and gives no bytes. On a bad pair, bytes already holds the pairs before it,
// so callers should pass a scratch vector, as ApplyPlugArguments does.
bool FromHex(const std::string& text, std::vector<uint8_t>& bytes) {
  if (text.size() % 2 != 0) return false;
  bytes.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    uint32_t value = 0;
    if (!ParseNumber(text.substr(i, 2), 16, 0xFF, value)) return false;
    bytes.push_back(static_cast<uint8_t>(value));
  }
  return true;
}

std::vector<uint8_t> Utf16Bytes(const std::string& ascii) {
  std::vector<uint8_t> bytes;
  for (char c : ascii) {
    bytes.push_back(static_cast<uint8_t>(c));
    bytes.push_back(0);
  }
  return bytes;
}

std::vector<uint8_t> StringDescriptor(const std::string& ascii) {
  std::vector<uint8_t> bytes = {0, 3};
  std::vector<uint8_t> text = Utf16Bytes(ascii);
  bytes.insert(bytes.end(), text.begin(), text.end());
  // Filled in last because it counts the whole image, itself and the type byte included: "pen"
  // gives 2 + 3 * 2 = 8. One byte can count at most 126 characters (254 bytes).
  bytes[0] = static_cast<uint8_t>(bytes.size());
  return bytes;
}

const std::vector<std::string>& FamilyNames() {
  static const std::vector<std::string> names = {"hid2", "hid3tilt", "6a2e", "winusb47", "winusb4d"};
  return names;
}

namespace {

// The family's model from the model table: ids and report lengths here, the
// rest by the caller into the answers the query reads.
const TabletModel& UseModel(uint16_t vendorId, uint16_t productId, ScriptedTabletDescription& d) {
  const TabletModel* model = FindTabletModel(vendorId, productId);
  static const TabletModel kNone{};
  // The ids and report lengths in d then keep their reset values. The empty model is static so
  // that the returned reference stays valid.
  if (model == nullptr) return kNone;  // a family must name a model of the table
  d.VendorId = model->VendorId;
  d.ProductId = model->ProductId;
  d.InputReportLength = model->InputReportLength;
  d.OutputReportLength = model->OutputReportLength;
  return *model;
}

}  // namespace

// The reset comes before the name is checked, so an unknown family returns false and leaves d at
// its defaults.
bool FamilyDescription(const std::string& family, ScriptedTabletDescription& d) {
  d = ScriptedTabletDescription{};
  if (family == "hid2") {
    // HID tablet, 2-byte coordinates, express keys.
    const TabletModel& m = UseModel(0x6A1D, 0x0003, d);
    d.Interface = 2;
    d.IndexedStrings[2] = Utf16Bytes("Scripted Tablet S");
    d.IndexedStrings[22] = {0, 0, 0, 0};
    // The image of string 20: three 16-bit limits at 0, 2 and 4, the resolution at 6, then single
    // bytes from 8 to 12. The bytes after that stay zero.
    std::vector<uint8_t> caps(20, 0);
    Put16(caps, 0, m.MaxX);
    Put16(caps, 2, m.MaxY);
    Put16(caps, 4, m.MaxPressure);
    Put16(caps, 6, 5080);   // Resolution
    caps[8] = 1;            // InfoByte
    caps[9] = m.HotkeyCount;
    caps[10] = m.TouchCount;
    caps[11] = m.DialCount;
    caps[12] = m.SoftkeyCount;
    d.IndexedStrings[20] = caps;
    d.IndexedStrings[21] = {0x04, 0x03, 0x02, 0x01, 0, 0};
    return true;
  }
  if (family == "hid3tilt") {
    // HID tablet, 3-byte coordinates with tilt, keys, touch, a dial and soft keys.
    const TabletModel& m = UseModel(0x6A1D, 0x0008, d);
    d.Interface = 2;
    d.IndexedStrings[2] = Utf16Bytes("Scripted Tablet Tilt");
    d.IndexedStrings[22] = {0, 0, 1, 1};
    // The same fields as for "hid2", but each coordinate takes three bytes, which moves everything
    // behind them up by two: pressure from 4 to 6, the key count from 9 to 11. A coordinate of
    // 70000 (0x011170) is stored as 70 11 01.
    std::vector<uint8_t> caps(20, 0);
    Put24(caps, 0, m.MaxX);
    Put24(caps, 3, m.MaxY);
    Put16(caps, 6, m.MaxPressure);
    Put16(caps, 8, 5080);    // Resolution
    caps[10] = 2;            // InfoByte
    caps[11] = m.HotkeyCount;
    caps[12] = m.TouchCount;
    caps[13] = m.DialCount;
    caps[14] = m.SoftkeyCount;
    d.IndexedStrings[20] = caps;
    d.IndexedStrings[21] = {0x10, 0x20, 0x30, 0x40, 0, 0};
    return true;
  }
  if (family == "6a2e") {
    const TabletModel& m = UseModel(0x6A2E, 0x1001, d);
    d.Interface = 2;
    d.IndexedStrings[2] = Utf16Bytes("Scripted 6A2E");
    // This family answers through string 100 instead of 20, and its key and dial counts stand
    // before the pressure, at 4 and 5.
    std::vector<uint8_t> caps(20, 0);
    Put16(caps, 0, m.MaxX);
    Put16(caps, 2, m.MaxY);
    caps[4] = m.HotkeyCount;
    caps[5] = m.DialCount;
    Put16(caps, 6, m.MaxPressure);
    Put16(caps, 8, 5080);   // Resolution
    d.IndexedStrings[100] = caps;
    return true;
  }
  // The two differ only in product id and display name. Their answers go into Descriptors, not
  // IndexedStrings, and they report no HID capabilities.
  if (family == "winusb47" || family == "winusb4d") {
    const TabletModel& m = UseModel(0x6A3B, family == "winusb47" ? 0x0047 : 0x004D, d);
    d.Interface = 0;
    d.HasHidCapabilities = false;
    d.Descriptors[6] = StringDescriptor(family == "winusb47" ? "Scripted Display 47" : "Scripted Display 4D");
    std::vector<uint8_t> caps(14, 0);
    // Bytes 0 and 1 are the length and type of a string descriptor, so the length must change
    // together with the size of caps. The fields therefore start at 2.
    caps[0] = 14;
    caps[1] = 3;
    Put16(caps, 2, m.MaxX);
    Put16(caps, 4, m.MaxY);
    caps[6] = 3;            // InfoByte
    Put16(caps, 8, m.MaxPressure);
    Put16(caps, 10, 5080);  // Resolution
    d.Descriptors[100] = caps;
    // Built by hand because it carries counts, not text: length 6, type 3, then the key count at 3
    // and the dial count at 4.
    d.Descriptors[122] = {6, 3, 0, m.HotkeyCount, m.DialCount, 0};
    d.Descriptors[123] = StringDescriptor("pen");
    return true;
  }
  return false;
}

// The ids, interface and lengths are always written, the flags and the path only when they differ
// from the defaults. The result therefore has to be applied to a default description to give the
// same tablet.
std::string ToPlugArguments(const ScriptedTabletDescription& d) {
  // The longest text, with every number at its maximum, is 54 characters.
  char ids[96];
  std::snprintf(ids, sizeof ids, "vid=%04X pid=%04X mi=%u in=%u out=%u usage=%04X", d.VendorId, d.ProductId,
                d.Interface, d.InputReportLength, d.OutputReportLength, d.UsagePage);
  std::string text = ids;
  if (!d.HasHidCapabilities) text += " nocaps=1";
  if (d.WinUsbFails) text += " winusbfail=1";
  if (d.HoldOpen) text += " holdopen=1";
  for (const auto& [index, bytes] : d.IndexedStrings) {
    text += " istr" + std::to_string(index) + "=" + ToHex(bytes.data(), bytes.size());
  }
  for (const auto& [index, bytes] : d.Descriptors) {
    text += " desc" + std::to_string(index) + "=" + ToHex(bytes.data(), bytes.size());
  }
  if (!d.Path.empty()) text += " path=" + d.Path;
  return text;
}

// Stops at the first bad word, with the words before it already applied and a failed number stored
// as 0. A caller that gets false must therefore drop d, as PlugPresent does.
bool ApplyPlugArguments(const std::vector<std::string>& words, ScriptedTabletDescription& d, std::string& error) {
  for (const std::string& word : words) {
    // Splits at the first equals sign, so a path may contain more of them.
    size_t equals = word.find('=');
    if (equals == std::string::npos) {
      error = "expected key=value: " + word;
      return false;
    }
    std::string key = word.substr(0, equals);
    std::string value = word.substr(equals + 1);
    uint32_t number = 0;
    std::vector<uint8_t> bytes;
    bool ok = true;
    // Discards what earlier words set: in "mi=5 family=hid2" the interface ends up as 2. Overrides
    // belong after the family.
    if (key == "family") {
      ok = FamilyDescription(value, d);
    } else if (key == "vid" || key == "pid" || key == "usage") {
      ok = ParseNumber(value, 16, 0xFFFF, number);
      (key == "vid" ? d.VendorId : key == "pid" ? d.ProductId : d.UsagePage) = static_cast<uint16_t>(number);
    } else if (key == "mi") {
      ok = ParseNumber(value, 10, 0xFF, number);
      d.Interface = static_cast<uint8_t>(number);
    } else if (key == "in" || key == "out") {
      ok = ParseNumber(value, 10, 4096, number);
      (key == "in" ? d.InputReportLength : d.OutputReportLength) = static_cast<uint16_t>(number);
    } else if (key == "nocaps") {
      // A value other than "1" turns the capabilities back on, so "nocaps=0" after a WinUSB family
      // overrides that family's setting.
      d.HasHidCapabilities = value != "1";
    } else if (key == "winusbfail") {
      d.WinUsbFails = value == "1";
    } else if (key == "holdopen") {
      d.HoldOpen = value == "1";
    } else if (key == "path") {
      ok = !value.empty() && value.size() < 260;
      d.Path = value;
    } else if (key.rfind("istr", 0) == 0 || key.rfind("desc", 0) == 0) {
      auto& strings = key[0] == 'i' ? d.IndexedStrings : d.Descriptors;
      ok = ParseNumber(key.substr(4), 10, 255, number);
      // Removes a string the family supplied, so that reading it fails. This differs from an empty
      // value, which stores a string of no bytes.
      if (ok && value == "none") {
        strings.erase(number);
      } else if (ok) {
        // 1024 hex digits make at most 512 bytes.
        ok = value.size() <= 1024 && FromHex(value, bytes);
        if (ok) strings[number] = bytes;
      }
    } else {
      ok = false;
    }
    if (!ok) {
      error = "bad argument: " + word;
      return false;
    }
  }
  return true;
}

}  // namespace corv::scripted
