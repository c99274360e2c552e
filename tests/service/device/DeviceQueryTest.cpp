/*
 * Runs the service's device query against scripted tablets and checks what it learns and what it
 * sends. RunQuery copies the ids of a description into a DeviceDescription, classifies the
 * controller and calls QueryDeviceInfo with a FakeChannel, which answers reads from the
 * description and records each write with a simulated time. The tests compare the fields, the
 * result code and the writes, some after changing the description first. The last test holds the
 * scripted families against the table of tablet models.
 */
#include "service/device/core/DeviceQuery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service/device/core/TabletModels.h"
#include "service/scripted/ScriptedTabletDescription.h"

namespace corv {
namespace {

using scripted::FamilyDescription;
using scripted::ScriptedTabletDescription;

struct Write {
  uint32_t At;  // milliseconds of waits before it
  std::vector<uint8_t> Bytes;
};

// Answers from a scripted tablet description; records writes and waits.
class FakeChannel : public QueryChannel {
 public:
  explicit FakeChannel(const ScriptedTabletDescription& d) : m_Description(d) {}

  // A string the description lacks is a failed read. A short string fills only the front of the
  // buffer and its length is not reported, so the bytes behind it stay as the caller left them.
  bool ReadIndexedString(uint32_t index, uint8_t* buffer, size_t bytes) override {
    auto it = m_Description.IndexedStrings.find(index);
    if (it == m_Description.IndexedStrings.end()) return false;
    std::copy_n(it->second.begin(), std::min(bytes, it->second.size()), buffer);
    return true;
  }
  bool ReadStringDescriptor(uint8_t index, uint8_t* buffer, size_t bytes, size_t* transferred) override {
    auto it = m_Description.Descriptors.find(index);
    if (it == m_Description.Descriptors.end()) return false;
    *transferred = std::min(bytes, it->second.size());
    std::copy_n(it->second.begin(), *transferred, buffer);
    return true;
  }
  void WriteReport(const uint8_t* bytes, size_t length) override {
    Writes.push_back({Clock, std::vector<uint8_t>(bytes, bytes + length)});
  }
  // Nothing sleeps: waits only add to Clock, which WriteReport stamps on each write, so the tests
  // can check exact pauses and still finish at once.
  void Wait(uint32_t milliseconds) override { Clock += milliseconds; }
  uint32_t LastError() override { return 31; }
  // Needs outBytes of at least 1, since the terminator is written even for empty text. Text that
  // is too long is cut, so 32 bytes hold 31 characters; a unit beyond ASCII becomes one question
  // mark.
  void ConvertToNarrow(const char16_t* text, size_t units, char* out, size_t outBytes) override {
    size_t n = 0;
    for (; n < units && n + 1 < outBytes; ++n) out[n] = text[n] < 0x80 ? static_cast<char>(text[n]) : '?';
    out[n] = 0;
  }

  std::vector<Write> Writes;
  uint32_t Clock = 0;

 private:
  ScriptedTabletDescription m_Description;
};

struct QueryRun {
  DeviceDescription Device;
  int Result = 0;
  std::vector<Write> Writes;
};

QueryRun RunQuery(const ScriptedTabletDescription& d, uint16_t outputLength) {
  QueryRun run;
  run.Device.VendorId = d.VendorId;
  run.Device.ProductId = d.ProductId;
  FakeChannel channel(d);
  bool winUsb = d.VendorId == 0x6A3B;
  run.Result = QueryDeviceInfo(run.Device, ClassifyController(d.VendorId, d.ProductId, winUsb), outputLength, channel);
  run.Writes = channel.Writes;
  return run;
}

ScriptedTabletDescription Family(const std::string& name) {
  ScriptedTabletDescription d;
  // EXPECT, as ASSERT cannot be used in a function that returns a value. An unknown name fails the
  // test, which then goes on with whatever the description holds.
  EXPECT_TRUE(FamilyDescription(name, d)) << name;
  return d;
}

// The head followed by zeros up to the report length: three bytes and length 12 give nine zeros.
// The length must not be below the head's size, as resize would then cut the command.
std::vector<uint8_t> Command(std::initializer_list<uint8_t> head, size_t length) {
  std::vector<uint8_t> bytes(head);
  bytes.resize(length, 0);
  return bytes;
}

TEST(DeviceQuery, Hid2ByteTabletWithExpressKeys) {
  QueryRun run = RunQuery(Family("hid2"), 12);
  ASSERT_EQ(run.Result, 0);
  const DeviceDescription& d = run.Device;
  EXPECT_STREQ(d.ModelName, "Scripted Tablet S");
  EXPECT_EQ(d.MaxX, 32767u);
  EXPECT_EQ(d.MaxY, 20000u);
  EXPECT_EQ(d.MaxPressure, 8191u);
  EXPECT_EQ(d.Resolution, 5080);
  EXPECT_EQ(d.InfoByte, 1);
  EXPECT_EQ(d.HotkeyCount, 3);
  EXPECT_EQ(d.TouchCount, 0);
  EXPECT_EQ(d.DialCount, 0);
  EXPECT_EQ(d.SoftkeyCount, 0);
  EXPECT_EQ(d.FirmwareVersion, 0x01020304u);
  EXPECT_EQ(d.Use3ByteCoords, 0);
  EXPECT_EQ(d.HasTilt, 0);
  EXPECT_EQ(d.IsPenDisplay, 0);
  EXPECT_EQ(d.InRangeStatus, 0xA0);
  EXPECT_EQ(d.OutOfRangeStatus, 0xC0);
  // Mode first; the key command 100 ms later; no touch command.
  ASSERT_EQ(run.Writes.size(), 2u);
  EXPECT_EQ(run.Writes[0].Bytes, Command({0x09, 0x01, 0x04}, 12));
  EXPECT_EQ(run.Writes[0].At, 0u);
  EXPECT_EQ(run.Writes[1].Bytes, Command({0x09, 0x02, 0x02}, 12));
  EXPECT_EQ(run.Writes[1].At, 100u);
}

TEST(DeviceQuery, Hid3ByteTabletWithTiltKeysAndTouch) {
  QueryRun run = RunQuery(Family("hid3tilt"), 14);
  ASSERT_EQ(run.Result, 0);
  const DeviceDescription& d = run.Device;
  EXPECT_STREQ(d.ModelName, "Scripted Tablet Tilt");
  EXPECT_EQ(d.Use3ByteCoords, 1);
  EXPECT_EQ(d.HasTilt, 1);
  // 100000 is above 65535, the most that two bytes can hold, so this value also proves that the
  // third coordinate byte is read.
  EXPECT_EQ(d.MaxX, 100000u);
  EXPECT_EQ(d.MaxY, 60000u);
  EXPECT_EQ(d.MaxPressure, 16383u);
  EXPECT_EQ(d.Resolution, 5080);
  EXPECT_EQ(d.InfoByte, 2);
  EXPECT_EQ(d.HotkeyCount, 8);
  EXPECT_EQ(d.TouchCount, 4);
  EXPECT_EQ(d.DialCount, 1);
  EXPECT_EQ(d.SoftkeyCount, 2);
  EXPECT_EQ(d.FirmwareVersion, 0x40302010u);
  // This tablet has both keys and touch controls, so both follow-up commands are sent, each 100 ms
  // after the command before it.
  ASSERT_EQ(run.Writes.size(), 3u);
  EXPECT_EQ(run.Writes[0].Bytes, Command({0x09, 0x01, 0x04}, 14));
  EXPECT_EQ(run.Writes[1].Bytes, Command({0x09, 0x02, 0x02}, 14));
  EXPECT_EQ(run.Writes[2].Bytes, Command({0x09, 0x03, 0x02}, 14));
  EXPECT_EQ(run.Writes[1].At, 100u);
  EXPECT_EQ(run.Writes[2].At, 200u);
}

TEST(DeviceQuery, Vendor6A2EGetsOnlyItsStartCommand) {
  QueryRun run = RunQuery(Family("6a2e"), 12);
  ASSERT_EQ(run.Result, 0);
  const DeviceDescription& d = run.Device;
  EXPECT_STREQ(d.ModelName, "Scripted 6A2E");
  EXPECT_EQ(d.MaxX, 40000u);
  EXPECT_EQ(d.MaxY, 25000u);
  EXPECT_EQ(d.HotkeyCount, 6);
  EXPECT_EQ(d.DialCount, 1);
  EXPECT_EQ(d.MaxPressure, 8191u);
  EXPECT_EQ(d.Resolution, 5080);
  EXPECT_EQ(d.InfoByte, 2);
  EXPECT_EQ(d.SoftkeyCount, 0);
  EXPECT_EQ(d.TouchCount, 0);
  // The firmware version stays 0 for this controller, even though the query succeeds.
  EXPECT_EQ(d.FirmwareVersion, 0u);
  EXPECT_EQ(d.IsPenDisplay, 0);
  ASSERT_EQ(run.Writes.size(), 1u);
  EXPECT_EQ(run.Writes[0].Bytes, Command({0x01, 0x90, 0x01}, 12));
  EXPECT_EQ(run.Writes[0].At, 200u);  // 100 ms before the capabilities, 100 ms before the command
}

TEST(DeviceQuery, WinUsbDisplays) {
  for (const char* family : {"winusb47", "winusb4d"}) {
    SCOPED_TRACE(family);
    ScriptedTabletDescription description = Family(family);
    QueryRun run = RunQuery(description, 0);
    ASSERT_EQ(run.Result, 0);
    const DeviceDescription& d = run.Device;
    // The descriptor's header unit is not part of the name.
    EXPECT_STREQ(d.ModelName, description.ProductId == 0x47 ? "Scripted Display 47" : "Scripted Display 4D");
    EXPECT_EQ(d.MaxX, 59400u);
    EXPECT_EQ(d.MaxY, 33400u);
    EXPECT_EQ(d.InfoByte, 3);
    EXPECT_EQ(d.MaxPressure, 8191u);
    EXPECT_EQ(d.Resolution, 5080);
    EXPECT_EQ(d.HotkeyCount, 5);
    EXPECT_EQ(d.DialCount, 1);
    EXPECT_EQ(d.IsPenDisplay, 1);
    EXPECT_TRUE(run.Writes.empty());  // the pen mode comes from reading descriptor 123
    // The two products use 0xC0 with opposite meanings, in range on one and out of range on the
    // other, so pen reports must be compared with the values of their own device.
    if (description.ProductId == 0x004D) {
      EXPECT_EQ(d.InRangeStatus, 0xC0);
      EXPECT_EQ(d.OutOfRangeStatus, 0x80);
    } else {
      EXPECT_EQ(d.InRangeStatus, 0x80);
      EXPECT_EQ(d.OutOfRangeStatus, 0xC0);
    }
  }
}

// The key command depends on the count in the capabilities. With byte 9 cleared hid2 has no
// controls left, so the mode command stands alone.
TEST(DeviceQuery, TabletWithoutKeysGetsOnlyTheModeCommand) {
  ScriptedTabletDescription d = Family("hid2");
  d.IndexedStrings[20][9] = 0;  // no express keys
  QueryRun run = RunQuery(d, 12);
  ASSERT_EQ(run.Result, 0);
  ASSERT_EQ(run.Writes.size(), 1u);
  EXPECT_EQ(run.Writes[0].Bytes, Command({0x09, 0x01, 0x04}, 12));
}

TEST(DeviceQuery, CommandsUseTheWholeOutputReportLength) {
  // A report longer than 255 bytes is written whole, not cut to length mod 256.
  QueryRun run = RunQuery(Family("hid2"), 300);
  // An 8-bit length would turn 300 into 44.
  ASSERT_EQ(run.Writes.size(), 2u);
  EXPECT_EQ(run.Writes[0].Bytes.size(), 300u);
  // A device announcing no output report still gets the whole command.
  run = RunQuery(Family("hid2"), 0);
  ASSERT_EQ(run.Writes.size(), 2u);
  EXPECT_EQ(run.Writes[0].Bytes, (std::vector<uint8_t>{0x09, 0x01, 0x04}));
}

TEST(DeviceQuery, MissingStringsGiveTheirCodes) {
  struct Case {
    const char* family;
    bool descriptor;
    uint32_t index;
    int code;
  } cases[] = {
      {"hid2", false, 2, kQueryModelName},       {"hid2", false, 20, kQueryHidCapabilities},
      {"hid2", false, 21, kQueryFirmwareVersion}, {"6a2e", false, 2, kQueryModelName},
      {"6a2e", false, 100, kQueryHidCapabilities}, {"winusb47", true, 6, kQueryModelName},
      {"winusb47", true, 100, kQueryWinUsbCapabilities}, {"winusb47", true, 122, kQueryWinUsbKeyCounts},
      {"winusb4d", true, 123, kQuerySwitchPenData},
  };
  // Each row takes one string out of a working description, so the code can only come from that
  // read. String 22 is not among the rows because the query succeeds without it.
  for (const Case& c : cases) {
    ScriptedTabletDescription d = Family(c.family);
    (c.descriptor ? d.Descriptors : d.IndexedStrings).erase(c.index);
    QueryRun run = RunQuery(d, 12);
    EXPECT_EQ(run.Result, c.code) << c.family << " string " << c.index;
    // The required reads, the firmware version among them, come before the first command, so a
    // query that fails on one of them has sent nothing.
    EXPECT_TRUE(run.Writes.empty()) << c.family << " string " << c.index;
    EXPECT_STRNE(QueryErrorMessage(c.code), "");
  }
  EXPECT_STREQ(QueryErrorMessage(kQueryFirmwareVersion), "get firmware version error %d\n");
}

TEST(DeviceQuery, MissingFlagsStringKeepsTwoByteLayout) {
  ScriptedTabletDescription d = Family("hid2");
  d.IndexedStrings.erase(22);
  QueryRun run = RunQuery(d, 12);
  ASSERT_EQ(run.Result, 0);
  EXPECT_EQ(run.Device.Use3ByteCoords, 0);
  EXPECT_EQ(run.Device.MaxX, 32767u);
}

TEST(DeviceQuery, ModelNameIsCutTo31Characters) {
  ScriptedTabletDescription d = Family("hid2");
  // 40 characters are 80 bytes; the read keeps 64 of them with no terminator, and the name gives
  // up one more character for its own.
  d.IndexedStrings[2] = scripted::Utf16Bytes(std::string(40, 'M'));  // 32 units fit the 64-byte read
  QueryRun run = RunQuery(d, 12);
  EXPECT_EQ(std::string(run.Device.ModelName), std::string(31, 'M'));

  ScriptedTabletDescription w = Family("winusb47");
  // 63 units and the header unit make 128 bytes, so here the cut comes from the name field and not
  // from a short text.
  w.Descriptors[6] = scripted::StringDescriptor(std::string(63, 'W'));
  run = RunQuery(w, 0);
  EXPECT_EQ(std::string(run.Device.ModelName), std::string(31, 'W'));
}

// Every row gets the same capability bytes, two keys and one dial, so a 0 in the table comes from
// the product id: 0x1002 reports no keys and 0x1004 no dial.
TEST(DeviceQuery, PerModelCountsAndPenDisplays) {
  struct Case {
    uint16_t product;
    uint8_t hotkeys;
    uint8_t dials;
    uint8_t penDisplay;
  } cases[] = {
      {0x0008, 2, 1, 0}, {0x1001, 2, 1, 1}, {0x1002, 0, 1, 1}, {0x1004, 2, 0, 1}, {0x1005, 0, 1, 1},
  };
  for (const Case& c : cases) {
    ScriptedTabletDescription d = Family("hid2");
    d.ProductId = c.product;
    // Bytes 9 and 11 are overwritten in place without a bounds check, so string 20 must exist and
    // be at least 12 bytes long.
    d.IndexedStrings[20][9] = 2;   // express keys
    d.IndexedStrings[20][11] = 1;  // a dial
    QueryRun run = RunQuery(d, 12);
    ASSERT_EQ(run.Result, 0);
    EXPECT_EQ(run.Device.HotkeyCount, c.hotkeys) << std::hex << c.product;
    EXPECT_EQ(run.Device.DialCount, c.dials) << std::hex << c.product;
    EXPECT_EQ(run.Device.IsPenDisplay, c.penDisplay) << std::hex << c.product;
  }
}

// Every scripted family is the model of the table it claims to be: queried
// like a real tablet it reports the table's surface, pressure, controls and
// report lengths.
TEST(TabletModelTable, ScriptedFamiliesDescribeTheirModels) {
  for (const std::string& name : scripted::FamilyNames()) {
    ScriptedTabletDescription family = Family(name);
    const TabletModel* model = FindTabletModel(family.VendorId, family.ProductId);
    // ASSERT, because the model is read below. It ends the whole loop, so families after the first
    // missing one go unchecked in that run.
    ASSERT_NE(model, nullptr) << name;
    QueryRun run = RunQuery(family, family.OutputReportLength);
    ASSERT_EQ(run.Result, 0) << name;
    const DeviceDescription& d = run.Device;
    EXPECT_EQ(d.MaxX, model->MaxX) << name;
    EXPECT_EQ(d.MaxY, model->MaxY) << name;
    EXPECT_EQ(d.MaxPressure, model->MaxPressure) << name;
    EXPECT_EQ(d.HotkeyCount, model->HotkeyCount) << name;
    EXPECT_EQ(d.SoftkeyCount, model->SoftkeyCount) << name;
    EXPECT_EQ(d.DialCount, model->DialCount) << name;
    EXPECT_EQ(d.TouchCount, model->TouchCount) << name;
    EXPECT_EQ(d.Use3ByteCoords != 0, model->ThreeByteCoordinates) << name;
    // The report lengths are taken from the description, as the output length is an input of the
    // query and not a result.
    EXPECT_EQ(family.InputReportLength, model->InputReportLength) << name;
    EXPECT_EQ(family.OutputReportLength, model->OutputReportLength) << name;
  }
}

}  // namespace
}  // namespace corv
