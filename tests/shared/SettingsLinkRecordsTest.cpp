// The settings-link records must give the same bytes on every compiler that
// builds a peer: check a filled record against its byte image.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "shared/core/SettingsLink.h"

namespace corv::wire {
namespace {

// Copies the object representation, so the result is sizeof(T) long and shows padding the compiler
// put between fields. T must be trivially copyable.
template <typename T>
std::vector<uint8_t> BytesOf(const T& record) {
  std::vector<uint8_t> bytes(sizeof(T));
  std::memcpy(bytes.data(), &record, sizeof(T));
  return bytes;
}

TEST(SettingsLinkRecords, CoreInfoFieldsLandAtTheirOffsets) {
  TabletCoreInfo info{};
  // Each byte of the handle differs, so a swapped order or a shifted field shows in the
  // comparison.
  info.TabletHandle = 0x0807060504030201ull;
  info.InfoByte = 0x11;
  info.MaxX = 0x44332211;
  info.MaxY = 0x88776655;
  info.MaxPressure = 0x1FFF;
  info.Resolution = 5080;
  info.HotkeyCount = 8;
  info.SoftkeyCount = 2;
  info.DialCount = 1;
  info.TouchCount = 3;
  info.PenDisplay = 1;
  info.FirmwareVersion = 0xA1B2C3D4;
  // Comparing vectors checks the length too: 8+1+4+4+2+2+4+2+4 = 31 bytes, so one padding byte
  // after InfoByte would already fail.
  const std::vector<uint8_t> expected = {
      0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // handle
      0x11,                                            // info byte
      0x11, 0x22, 0x33, 0x44,                          // MaxX
      0x55, 0x66, 0x77, 0x88,                          // MaxY
      0xFF, 0x1F,                                      // MaxPressure
      0xD8, 0x13,                                      // Resolution
      8, 2, 1, 3,                                      // key counts
      0x01, 0x00,                                      // PenDisplay
      0xD4, 0xC3, 0xB2, 0xA1};                         // FirmwareVersion
  EXPECT_EQ(BytesOf(info), expected);
}

TEST(SettingsLinkRecords, ScreenMapNameAndTrailingFlag) {
  ScreenMapRecord map{};
  map.ScreenId = SCREEN_MAP_PART;
  map.left = -1920;
  map.MonitorName[0] = u'\\';
  map.MonitorName[129] = 0;
  map.AntiAliasing = 1;
  const auto bytes = BytesOf(map);
  EXPECT_EQ(bytes[8], 1);
  EXPECT_EQ(bytes[12], 0x80);  // -1920 = 0xFFFFF880
  EXPECT_EQ(bytes[13], 0xF8);
  EXPECT_EQ(bytes[15], 0xFF);
  // The name starts at 32, and its unit 129 ends at 32 + 130 * 2 = 292, where the flag follows
  // without a gap.
  EXPECT_EQ(bytes[32], '\\');
  EXPECT_EQ(bytes[292], 1);
}

TEST(SettingsLinkRecords, KeyFunctionTextsAreUtf16) {
  KeyFunction function{};
  function.FunctionCode = FUNC_KEYSTROKE;
  function.KeyStroke[0] = u'{';
  function.AppPath[0] = u'C';
  const auto bytes = BytesOf(function);
  EXPECT_EQ(bytes[0], 7);
  EXPECT_EQ(bytes[4], '{');
  // A UTF-16 '{' is 7B 00, so the second byte is zero. AppPath begins 100 bytes after KeyStroke.
  EXPECT_EQ(bytes[5], 0);
  EXPECT_EQ(bytes[104], 'C');
}

}  // namespace
}  // namespace corv::wire
