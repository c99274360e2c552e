// Device interface paths of tablets: which paths the service opens and the
// vendor and product ids it reads from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace corv {

// Longest path kept, NUL included (MAX_PATH units).
inline constexpr size_t kDevicePathUnits = 260;

// Device paths are compared upper-cased: the system reports the same device
// in different cases on arrival and removal. Only ASCII letters occur.
std::u16string UpperCaseDevicePath(std::u16string_view path);

// True for a HID device interface path ("\\?\HID#...") of at most 259 units
// that names nothing but the interface: no further path separators, no
// control characters. Paths from window messages are checked with this
// before they are opened, so that a UNC path, a pipe or a file never is.
bool IsDeviceInterfacePath(std::u16string_view upperPath);

// The fragments of the tablet interfaces that the service opens, in search order.
inline constexpr const char16_t* kAcceptedDevicePaths[] = {
    u"VID_6A1D&PID_0001&MI_02", u"VID_6A1D&PID_0002&MI_02", u"VID_6A1D&PID_0003&MI_02",
    u"VID_6A1D&PID_0004&MI_02", u"VID_6A1D&PID_0005&MI_02", u"VID_6A1D&PID_0006&MI_02",
    u"VID_6A1D&PID_0007&MI_02", u"VID_6A1D&PID_0008&MI_02", u"VID_6A3B&PID_0047&MI_00",
    u"VID_6A3B&PID_004D&MI_00", u"VID_6A1D&PID_1001&MI_02", u"VID_6A1D&PID_1002&MI_02",
    u"VID_6A1D&PID_1003&MI_02", u"VID_6A1D&PID_1004&MI_02", u"VID_6A1D&PID_1005&MI_02",
    u"VID_6A1D&PID_1006&MI_02", u"VID_6A2E&PID_1001&MI_02",
};

// A device interface path that holds one of the accepted fragments at
// position 2 or later.
bool IsAcceptedDevicePath(std::u16string_view upperPath);

// A start-up enumeration member qualifies when its upper-cased first hardware
// id holds "VID_6A1D", "VID_6A3B" or "VID_6A2E" after its first character.
bool HardwareIdQualifies(std::u16string_view upperHardwareId);

struct DevicePathIds {
  char16_t VendorText[9] = {};   // "VID_" and four digits
  char16_t ProductText[9] = {};  // "PID_" and four digits
  int VendorId = -1;             // -1 when the digits are missing or not hexadecimal
  int ProductId = -1;
};

// Reads the vendor and product texts and ids of an upper-cased path.
DevicePathIds ParseDevicePathIds(std::u16string_view upperPath);

}  // namespace corv
