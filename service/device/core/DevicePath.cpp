/*
 * Checks and parses device paths as plain text, without touching a device. Apart from
 * UpperCaseDevicePath, the functions compare literally and expect upper-cased input; a lower-case
 * path fails the checks. Acceptance tests length, prefix and characters before it looks for a
 * known fragment, while id parsing makes no such checks and reports missing ids as -1.
 */
#include "service/device/core/DevicePath.h"

#include <algorithm>

#include "service/device/core/ParseHexWord.h"

namespace corv {

std::u16string UpperCaseDevicePath(std::u16string_view path) {
  std::u16string upper(path);
  for (char16_t& c : upper) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return upper;
}

bool IsDeviceInterfacePath(std::u16string_view upperPath) {
  constexpr std::u16string_view prefix = u"\\\\?\\HID#";
  // OpenDevice copies the path and a NUL into an array of this size, so 260 units are already one
  // too many.
  if (upperPath.size() >= kDevicePathUnits) return false;
  if (upperPath.size() <= prefix.size() || upperPath.substr(0, prefix.size()) != prefix) return false;
  // The scan starts after the prefix, whose own backslashes would otherwise fail it.
  for (char16_t c : upperPath.substr(prefix.size())) {
    if (c < 0x20 || c == u'\\' || c == u'/' || c == u':') return false;
  }
  return true;
}

bool IsAcceptedDevicePath(std::u16string_view upperPath) {
  if (!IsDeviceInterfacePath(upperPath)) return false;
  for (const char16_t* fragment : kAcceptedDevicePaths) {
    size_t at = upperPath.find(fragment);
    if (at != std::u16string_view::npos && at >= 2) return true;
  }
  return false;
}

bool HardwareIdQualifies(std::u16string_view upperHardwareId) {
  for (std::u16string_view vendor : {u"VID_6A1D", u"VID_6A3B", u"VID_6A2E"}) {
    size_t at = upperHardwareId.find(vendor);
    // In "HID\VID_6A1D" the match is at 4 and qualifies; an id that begins with "VID_" does not.
    if (at != std::u16string_view::npos && at > 0) return true;
  }
  return false;
}

namespace {

// Copies up to 8 units from the first occurrence of key; returns where it was.
size_t CopyIdText(std::u16string_view path, std::u16string_view key, char16_t (&text)[9]) {
  size_t at = path.find(key);
  if (at == std::u16string_view::npos) return at;
  // substr stops at the end of the path, so a key near the end gives a shorter text; the NUL
  // follows whatever was copied.
  std::u16string_view part = path.substr(at, 8);
  std::copy(part.begin(), part.end(), text);
  text[part.size()] = 0;
  return at;
}

int ParseIdDigits(std::u16string_view path, std::u16string_view key) {
  size_t at = path.find(key);
  // The subtraction cannot wrap, because find matched the whole key. With "VID_6A1D" at the very
  // end, 4 units remain, which is just enough.
  if (at == std::u16string_view::npos || path.size() - at - key.size() < 4) return -1;
  return ParseHexWord(path.data() + at + key.size(), 4);
}

}  // namespace

DevicePathIds ParseDevicePathIds(std::u16string_view upperPath) {
  DevicePathIds ids;
  // The texts are searched without the underscore, so a text can be filled while its id stays -1.
  CopyIdText(upperPath, u"VID", ids.VendorText);
  CopyIdText(upperPath, u"PID", ids.ProductText);
  ids.VendorId = ParseIdDigits(upperPath, u"VID_");
  ids.ProductId = ParseIdDigits(upperPath, u"PID_");
  return ids;
}

}  // namespace corv
