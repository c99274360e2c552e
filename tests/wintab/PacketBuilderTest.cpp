// Packet building: field order and widths, scaling to the output rectangle,
// relative fields, change bits and the values taken from the section header.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/wintab/SectionImage.h"
#include "wintab/core/PacketBuilder.h"
#include "wintab/core/WintabConstants.h"

namespace corv::wintab {
namespace {

class PacketBuilderTest : public ::testing::Test {
 protected:
  // Builds the newest packet and returns it as 32-bit units.
  std::vector<uint32_t> Newest(const PacketFormat& format, uint32_t proximitySerial = 0xFFFFFFFF,
                               size_t contextBytes = 8) {
    PacketSource source;
    source.Handle = 3;
    source.Serial = map->WriteSerial - 1;
    source.ProximitySerial = proximitySerial;
    source.TickCount = 1000;
    source.ContextBytes = contextBytes;
    std::vector<uint8_t> bytes(PacketSize(format.Data, contextBytes) + 8, 0xEE);
    const size_t size = BuildPacket(*map, format, source, bytes.data());
    EXPECT_EQ(size, PacketSize(format.Data, contextBytes));
    EXPECT_EQ(bytes[size], 0xEE) << "wrote past the packet";
    std::vector<uint32_t> units(size / 4);
    std::memcpy(units.data(), bytes.data(), units.size() * 4);
    return units;
  }
  static PacketFormat Format(uint32_t data, uint32_t mode, int32_t orgX, int32_t orgY, int32_t extX, int32_t extY) {
    return PacketFormat{data, mode, orgX, orgY, extX, extY};
  }

  std::unique_ptr<DrawProtocolMap> map = test::NewSectionImage();
};

TEST_F(PacketBuilderTest, ButtonsXYPressureInRingUnits) {
  test::PutPacket(*map, 0xA1, 12345, 23456, 4000);
  EXPECT_EQ(Newest(Format(0x5C0, 0, 0, 0, 50000, 30000)), (std::vector<uint32_t>{1, 12345, 23456, 4000}));
}

TEST_F(PacketBuilderTest, EveryFieldInBitOrder) {
  test::PutPacket(*map, 0xA0, 100, 200, 0);
  test::PutPacket(*map, 0xA3, 50000, 30000, 8191, 1350, 620);
  const std::vector<uint32_t> p = Newest(Format(0x3FFF, 0, 0, 0, 50000, 30000));
  const std::vector<uint32_t> expected = {
      3, 0,                  // context, 64 bits
      TPS_QUEUE_ERR,         // status: pressing
      1005,                  // time: tick + 5
      0x40 | 0x80 | 0x100 | 0x400,
      1,                     // serial
      1,                     // cursor: pen
      3,                     // buttons
      50000, 30000, 0,       // x, y, z
      8191, 0,               // normal and tangent pressure
      1350, 620, 0,          // orientation
      0, 0, 0,               // rotation
  };
  EXPECT_EQ(p, expected);
  // A 32-bit client's context handle is 32 bits wide.
  const std::vector<uint32_t> narrow = Newest(Format(PK_CONTEXT | PK_SERIAL_NUMBER, 0, 0, 0, 1, 1), 0, 4);
  EXPECT_EQ(narrow, (std::vector<uint32_t>{3, 1}));
}

TEST_F(PacketBuilderTest, ScalingToTheOutputRectangle) {
  test::PutPacket(*map, 0xA0, 25000, 15000, 0);
  // Negative output extent flips the axis and ignores the origin.
  EXPECT_EQ(Newest(Format(PK_X | PK_Y, 0, 7, 500, 1920, -1080)), (std::vector<uint32_t>{7 + 960, 1080 - 540}));
  // Extents above 85899 need 64-bit products at the largest x.
  test::PutPacket(*map, 0xA0, 50000, 30000, 0);
  EXPECT_EQ(Newest(Format(PK_X | PK_Y, 0, 0, 0, 200000, 2000000000)), (std::vector<uint32_t>{200000, 2000000000}));
  EXPECT_EQ(ScaleAbsolute(0xFFFFFFFF, 1, -5, INT32_MIN), 2147483648LL - 2147483648LL * 0xFFFFFFFFLL);
  // A zero extent in the header (written by anyone) scales to nothing.
  map->ExtentX = 0;
  map->ExtentY = 0;
  EXPECT_EQ(Newest(Format(PK_X | PK_Y, PK_Y, 11, 22, 1920, 1080)), (std::vector<uint32_t>{11, 0}));
}

TEST_F(PacketBuilderTest, RelativeFields) {
  test::PutPacket(*map, 0xA0, 1000, 500, 300);
  test::PutPacket(*map, 0xA1, 990, 530, 200);
  const uint32_t rel = PK_BUTTONS | PK_X | PK_Y | PK_NORMAL_PRESSURE;
  EXPECT_EQ(Newest(Format(rel, rel, 0, 0, 50000, 30000)),
            (std::vector<uint32_t>{kButtonZeroDown, static_cast<uint32_t>(-10), 30, static_cast<uint32_t>(-100)}));
  test::PutPacket(*map, 0xA0, 990, 530, 0);
  EXPECT_EQ(Newest(Format(PK_BUTTONS, PK_BUTTONS, 0, 0, 1, 1)), (std::vector<uint32_t>{kButtonZeroUp}));
  test::PutPacket(*map, 0xA2, 990, 530, 0);
  EXPECT_EQ(Newest(Format(PK_BUTTONS, PK_BUTTONS, 0, 0, 1, 1)), (std::vector<uint32_t>{0}));
  EXPECT_EQ(Newest(Format(PK_TIME, PK_TIME, 0, 0, 1, 1)), (std::vector<uint32_t>{5}));
}

TEST_F(PacketBuilderTest, ChangeBits) {
  test::PutPacket(*map, 0xC0, 100, 100, 0);
  test::PutPacket(*map, 0xA0, 100, 400, 0);
  const uint32_t serial = map->WriteSerial - 1;
  // The first packet in range reports every non-zero field.
  EXPECT_EQ(Newest(Format(0x5C8, 0, 0, 0, 1, 1), serial)[0], 0x0180u);
  // Later packets report what differs from the previous one.
  EXPECT_EQ(Newest(Format(0x5C8, 0, 0, 0, 1, 1))[0], 0x0100u);
  test::PutPacket(*map, 0xA1, 100, 400, 9);
  EXPECT_EQ(Newest(Format(0x5C8, 0, 0, 0, 1, 1))[0], 0x0440u);
  // Only fields the context asks for.
  EXPECT_EQ(Newest(Format(PK_CHANGED | PK_X, 0, 0, 0, 1, 1))[0], 0u);
}

TEST_F(PacketBuilderTest, StatusAndCursorFollowTheEraserFlag) {
  const PacketFormat f = Format(PK_STATUS | PK_CURSOR, 0, 0, 0, 1, 1);
  test::PutPacket(*map, 0xA0, 1, 1, 0);
  EXPECT_EQ(Newest(f), (std::vector<uint32_t>{0, 1}));
  test::PutPacket(*map, 0xA1, 1, 1, 50);
  EXPECT_EQ(Newest(f), (std::vector<uint32_t>{TPS_QUEUE_ERR, 1}));
  map->EraserFlag = 1;
  EXPECT_EQ(Newest(f), (std::vector<uint32_t>{TPS_QUEUE_ERR | TPS_INVERT, 2}));
  map->EraserFlag = 7;
  EXPECT_EQ(Newest(f), (std::vector<uint32_t>{TPS_QUEUE_ERR, 2}));
}

TEST_F(PacketBuilderTest, RingWrapsForThePreviousPacket) {
  for (uint32_t i = 0; i < 1001; ++i) test::PutPacket(*map, 0xA0, i, 0, 0);
  EXPECT_EQ(map->PacketRing[0].PacketX, 1000u);  // the 1001st packet overwrote slot 0
  EXPECT_EQ(Newest(Format(PK_X, PK_X, 0, 0, 50000, 30000)), (std::vector<uint32_t>{1}));
}

}  // namespace
}  // namespace corv::wintab
