// The service's side of the Wintab link: orientation from tilt, the status
// byte clients see, notification kinds, and writing packets into the ring.
#include <gtest/gtest.h>

#include "service/wintablink/core/WintabPacketValues.h"
#include "tests/wintab/SectionImage.h"

namespace corv {
namespace {

struct TiltCase {
  int32_t tiltX;
  int32_t tiltY;
  uint32_t azimuth;
  uint32_t altitude;
};

TEST(WintabOrientation, FromTilt) {
  const TiltCase cases[] = {
      {0, 0, 0, 900},       {30, 0, 900, 600},    {0, 30, 1800, 600},   {0, -30, 0, 600},
      {-30, 0, 2700, 600},  {20, 20, 1350, 620},  {-20, -20, 3150, 620}, {45, -45, 440, 350},
      {1, -60, 0, 290},     {-1, 60, 1800, 290},  {90, 90, 1350, 0},
  };
  for (const TiltCase& c : cases) {
    const WintabOrientation o = OrientationFromTilt(c.tiltX, c.tiltY);
    EXPECT_EQ(o.Azimuth, c.azimuth) << c.tiltX << "," << c.tiltY;
    EXPECT_EQ(o.Altitude, c.altitude) << c.tiltX << "," << c.tiltY;
  }
  // Any tilt a report can carry gives angles in range.
  for (int32_t t : {INT32_MIN, -1000000, 179, 180, 270, INT32_MAX}) {
    const WintabOrientation o = OrientationFromTilt(t, t / 3);
    EXPECT_LT(o.Azimuth, 3600u);
    EXPECT_LE(o.Altitude, 900u);
  }
}

TEST(WintabStatus, OnlyComingIntoRangeIsAProximityEntry) {
  // Tip pressed and lifted in range are packets; entering with a button
  // held, and the very first report in range, are entries.
  const uint8_t sequence[] = {0xA0, 0xA1, 0xA1, 0xA0, 0xA1, 0xA0, 0xC0, 0xC0, 0xA2, 0xC2, 0xC0, 0xA0};
  const NotifyKind expected[] = {NotifyEnterRange, NotifyPacket, NotifyPacket,     NotifyPacket,
                                 NotifyPacket,     NotifyPacket, NotifyLeaveRange, NotifyPacket,
                                 NotifyEnterRange, NotifyLeaveRange, NotifyPacket, NotifyEnterRange};
  uint8_t last = 0;
  for (size_t i = 0; i < sizeof sequence; ++i) {
    EXPECT_EQ(NotifyKindFor(sequence[i], last), expected[i]) << "packet " << i;
    last = sequence[i];
  }
  EXPECT_EQ(NotifyKindFor(0xA1, 0), NotifyEnterRange);  // first report with the tip down
  EXPECT_EQ(NotifyKindFor(0xC0, 0), NotifyLeaveRange);
}

TEST(WintabStatus, OwnStatusCodesAndPerApplicationButtons) {
  DeviceDescription own;
  own.VendorId = 0x6A3B;
  own.InRangeStatus = 0x80;
  own.OutOfRangeStatus = 0x00;
  const ProfileList none;
  EXPECT_EQ(WintabStatusFor(own, false, 0, 0x81, 0xC0), 0xA1);
  EXPECT_EQ(WintabStatusFor(own, false, 0, 0x30, 0xA4), 0xA4);  // neither code: previous status
  EXPECT_EQ(WintabStatusFor(own, false, 0, 0x02, 0xA0), 0xC2);

  DeviceDescription hid;
  hid.VendorId = 0x6A1D;
  EXPECT_EQ(WintabStatusFor(hid, false, 0, 0xA7, 0), 0xA7);
  EXPECT_FALSE(LowerPenButtonIsRightClick(none));  // no profile 0
  EXPECT_EQ(WintabStatusFor(hid, false, 5, 0xA7, 0), 0xA1);
  ProfileList profiles(1);
  auto& buttons = profiles[0].List(KeyCategory::PenButton);
  buttons.resize(2);
  buttons[1].FunctionCode = FUNC_MIDDLE_CLICK;
  EXPECT_FALSE(LowerPenButtonIsRightClick(profiles));
  buttons[1].FunctionCode = FUNC_RIGHT_CLICK;
  EXPECT_TRUE(LowerPenButtonIsRightClick(profiles));
  EXPECT_EQ(WintabStatusFor(hid, true, 5, 0xA7, 0), 0xA3);
  EXPECT_EQ(WintabStatusFor(hid, true, 4, 0xA7, 0), 0xA7);
}

TEST(WintabRing, PacketsAndSerials) {
  auto map = test::NewSectionImage();
  const WintabPacketInput first{0xA1, 50000, 0, 8191, 30, 0};
  EXPECT_EQ(WriteDrawPacket(*map, first), 0u);
  EXPECT_EQ(LoadWriteSerial(*map), 1u);
  const DrawPacket& p = map->PacketRing[0];
  EXPECT_EQ(p.PacketStatus, 0xA1u);
  EXPECT_EQ(p.PacketX, 50000u);
  EXPECT_EQ(p.PacketY, 30000u);  // measured from the bottom
  EXPECT_EQ(p.PacketPressure, 8191u);
  EXPECT_EQ(p.PacketAzimuth, 900u);
  EXPECT_EQ(p.PacketAltitude, 600u);
  for (int i = 1; i < 1000; ++i) WriteDrawPacket(*map, WintabPacketInput{0xA0, 1, 30000, 0, 0, 0});
  EXPECT_EQ(map->PacketRing[999].PacketY, 0u);
  EXPECT_EQ(WriteDrawPacket(*map, WintabPacketInput{0xC0, 7, 100, 0, 0, 0}), 1000u);
  EXPECT_EQ(map->PacketRing[0].PacketX, 7u);  // the 1001st packet overwrote slot 0
  EXPECT_EQ(map->PacketRing[0].PacketY, 29900u);
  map->WriteSerial = 0xFFFFFFFF;
  EXPECT_EQ(WriteDrawPacket(*map, first), 0xFFFFFFFFu);
  EXPECT_EQ(map->PacketRing[RingSlotOf(0xFFFFFFFF)].PacketX, 50000u);
  EXPECT_EQ(LoadWriteSerial(*map), 0u);
}

}  // namespace
}  // namespace corv
