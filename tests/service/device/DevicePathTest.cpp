/*
 * Runs tables of device paths and hardware ids through the checks that decide which devices the
 * service takes as tablets, and through the parsers for vendor and product ids. In the acceptance
 * table paths are put in upper case before they are matched, so both spellings of a path give one
 * answer. The loops use EXPECT, so a failing row prints its text and the rest still run.
 */
#include "service/device/core/DevicePath.h"

#include <gtest/gtest.h>

#include "service/device/core/ParseHexWord.h"

namespace corv {
namespace {

// The int result keeps -1, the answer for a character that is no hex digit, apart from the range 0
// to 0xFFFF. Empty text gives 0, so a caller that must tell it from a real zero has to look at the
// length.
TEST(ParseHexWord, ValuesAndRefusals) {
  struct Case {
    const char16_t* text;
    int value;
  } cases[] = {
      {u"00ff", 255}, {u"00FF", 255}, {u"6A1D", 0x6A1D}, {u"ffff", 0xFFFF}, {u"0", 0}, {u"", 0},
      {u"1001", 0x1001}, {u"00fg", -1}, {u"G000", -1}, {u"12 4", -1}, {u"-1", -1}, {u"0x10", -1},
  };
  for (const Case& c : cases) {
    std::u16string text = c.text;
    EXPECT_EQ(ParseHexWord(text.data(), text.size()), c.value) << std::string(text.begin(), text.end());
  }
}

TEST(DevicePath, AcceptanceTable) {
  // The rest of a HID interface path: instance text, then the HID interface class GUID. It is
  // lower case, so a row with an upper-case front still mixes both until it is converted.
  const std::u16string tail = u"#7&1a2b3c&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
  struct Case {
    std::u16string path;
    bool accepted;
  } cases[] = {
      {u"\\\\?\\hid#vid_6a1d&pid_0003&mi_02" + tail, true},
      {u"\\\\?\\HID#VID_6A1D&PID_0003&MI_02" + tail, true},
      {u"\\\\?\\hid#vid_6a1d&pid_0003&mi_00" + tail, false},  // wrong interface
      {u"\\\\?\\hid#vid_6a1d&pid_0001&mi_02" + tail, true},
      {u"\\\\?\\hid#vid_6a1d&pid_0008&mi_02" + tail, true},
      {u"\\\\?\\hid#vid_6a1d&pid_0009&mi_02" + tail, false},  // unknown product
      {u"\\\\?\\hid#vid_6a3b&pid_0047&mi_00" + tail, true},
      {u"\\\\?\\hid#vid_6a3b&pid_0047&mi_02" + tail, false},  // WinUSB tablets on interface 0 only
      {u"\\\\?\\hid#vid_6a3b&pid_004d&mi_00" + tail, true},
      {u"\\\\?\\hid#vid_6a1d&pid_1001&mi_02" + tail, true},
      {u"\\\\?\\hid#vid_6a1d&pid_1006&mi_02" + tail, true},
      {u"\\\\?\\hid#vid_6a1d&pid_1007&mi_02" + tail, false},
      {u"\\\\?\\hid#vid_6a2e&pid_1001&mi_02" + tail, true},
      {u"\\\\?\\hid#vid_6a2e&pid_1002&mi_02" + tail, false},
      {u"\\\\?\\hid#vid_6a1d&pid_ffff" + tail, false},  // the virtual digitizer is no tablet
      {u"", false},
      // Not device interface paths: never opened, whatever they contain.
      {u"VID_6A1D&PID_0003&MI_02" + tail, false},
      {u"\\\\server\\share\\VID_6A1D&PID_0003&MI_02", false},
      {u"\\\\.\\pipe\\VID_6A1D&PID_0003&MI_02", false},
      {u"\\\\?\\C:\\VID_6A1D&PID_0003&MI_02", false},
      {u"\\\\?\\HID#VID_6A1D&PID_0003&MI_02\\..\\..\\pipe\\x", false},
      {u"\\\\?\\HID#VID_6A1D&PID_0003&MI_02/x", false},
      {u"\\\\?\\HID#VID_6A1D&PID_0003&MI_02" + std::u16string(260, u'0'), false},  // too long
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsAcceptedDevicePath(UpperCaseDevicePath(c.path)), c.accepted) << std::string(c.path.begin(), c.path.end());
  }
}

TEST(DevicePath, FragmentMustNotStandAtTheVeryBeginning) {
  // The fragment search itself ignores positions 0 and 1.
  EXPECT_FALSE(IsAcceptedDevicePath(u"VID_6A1D&PID_0003&MI_02"));
  // The fragment starts at position 8 here, and the path passes without instance text or GUID
  // behind it.
  EXPECT_TRUE(IsAcceptedDevicePath(u"\\\\?\\HID#VID_6A1D&PID_0003&MI_02"));
}

TEST(DevicePath, UpperCaseMakesArrivalAndRemovalPathsEqual) {
  EXPECT_EQ(UpperCaseDevicePath(u"\\\\?\\hid#Vid_6a1d&pid_0003&mi_02#{abc}"),
            UpperCaseDevicePath(u"\\\\?\\HID#VID_6A1D&PID_0003&MI_02#{ABC}"));
}

TEST(DevicePath, IdsFromPath) {
  DevicePathIds ids = ParseDevicePathIds(u"\\\\?\\HID#VID_6A3B&PID_004D&MI_00#7&X");
  EXPECT_EQ(ids.VendorId, 0x6A3B);
  EXPECT_EQ(ids.ProductId, 0x004D);
  EXPECT_EQ(std::u16string(ids.VendorText), u"VID_6A3B");
  EXPECT_EQ(std::u16string(ids.ProductText), u"PID_004D");
  // Digits cut off by the end of the text give no id and no overrun.
  ids = ParseDevicePathIds(u"\\\\?\\HID#VID_6A");
  // 6A alone would be valid hex, yet it is not taken as 0x6A: too few digits give -1, while the
  // text keeps what was there.
  EXPECT_EQ(ids.VendorId, -1);
  EXPECT_EQ(std::u16string(ids.VendorText), u"VID_6A");
}

// The first row has a revision between product and interface, so this match cannot ask for vendor,
// product and interface side by side.
TEST(DevicePath, HardwareIdQualification) {
  struct Case {
    const char16_t* id;
    bool qualifies;
  } cases[] = {
      {u"HID\\VID_6A1D&PID_0003&REV_0100&MI_02", true},
      {u"HID\\VID_6A3B&PID_0047&MI_00", true},
      {u"HID\\VID_6A2E&PID_1001&MI_02", true},
      {u"HID\\VID_046D&PID_C077", false},
      {u"VID_6A1D&PID_0003", false},  // at position 0
      {u"", false},
  };
  for (const Case& c : cases) {
    std::u16string id = c.id;
    EXPECT_EQ(HardwareIdQualifies(id), c.qualifies) << std::string(id.begin(), id.end());
  }
}

}  // namespace
}  // namespace corv
