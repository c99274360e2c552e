#include "service/wintablink/core/WintabPacketValues.h"

#include <cmath>

namespace corv {
namespace {

constexpr uint16_t kOwnStatusCodesVendor = 0x6A3B;  // tablets with their own in-range and out-of-range codes
constexpr int32_t kApplicationKrita = 5;
constexpr double kPi = 3.1415926535;

// Whole degrees, truncated toward zero, in tenths.
uint32_t Tenths(double degrees) {
  if (!std::isfinite(degrees) || degrees <= 0) return 0;
  return static_cast<uint32_t>(std::trunc(degrees)) * 10;
}

}  // namespace

WintabOrientation OrientationFromTilt(int32_t tiltX, int32_t tiltY) {
  // An upright pen (and every pen of a tablet without tilt): the limit of
  // the formula below, not a pen lying flat.
  if (tiltX == 0 && tiltY == 0) return {0, 900};
  const double a = std::tan(std::fabs(static_cast<double>(tiltX)) * kPi / 180);
  const double b = std::tan(std::fabs(static_cast<double>(tiltY)) * kPi / 180);
  const double altitude = std::asin(1 / std::sqrt(a * a + b * b + 1)) * 180 / kPi;
  const double az0 = (a == 0 ? std::atan(INFINITY) : std::atan(b / a)) * 180 / kPi;
  double azimuth;
  if (tiltX >= 0) {
    azimuth = tiltY < 0 ? 90 - az0 : az0 + 90;
  } else {
    azimuth = tiltY >= 0 ? 270 - az0 : az0 + 270;
  }
  return WintabOrientation{Tenths(azimuth), Tenths(altitude)};
}

bool LowerPenButtonIsRightClick(const ProfileList& profiles) {
  if (profiles.empty()) return false;
  const auto& buttons = profiles[0].List(KeyCategory::PenButton);
  return buttons.size() > 1 && buttons[1].FunctionCode == FUNC_RIGHT_CLICK;
}

uint8_t WintabStatusFor(const DeviceDescription& device, bool lowerButtonRightClick, int32_t applicationCode,
                        uint8_t penStatus, uint8_t previousStatus) {
  const uint8_t s = penStatus;
  if (device.VendorId == kOwnStatusCodesVendor) {
    if ((s & 0xF0) == device.InRangeStatus) return static_cast<uint8_t>((s & 0x0F) | WintabInRangeStatus);
    if ((s & 0xF0) == device.OutOfRangeStatus) return static_cast<uint8_t>(s | WintabOutOfRangeStatus);
    return previousStatus;
  }
  if (applicationCode == kApplicationKrita) {
    // The lower barrel button reaches the program only when it is bound to a right click.
    return static_cast<uint8_t>(s & (lowerButtonRightClick ? 0xF3 : 0xF1));
  }
  return s;
}

NotifyKind NotifyKindFor(uint8_t status, uint8_t lastNotifiedStatus) {
  const auto range = [](uint8_t s) { return static_cast<uint8_t>(s & 0xF0); };
  // Only the pen coming into range (from out of range, or its first report)
  // is a proximity entry: a tip lifted or pressed in range is an ordinary
  // packet, which programs that take one packet per entry must not swallow.
  if (range(status) == WintabInRangeStatus && range(lastNotifiedStatus) != WintabInRangeStatus) {
    return NotifyEnterRange;
  }
  // Leaving range with a button still held counts as leaving too.
  if (range(status) == WintabOutOfRangeStatus && range(lastNotifiedStatus) != WintabOutOfRangeStatus) {
    return NotifyLeaveRange;
  }
  return NotifyPacket;
}

uint32_t WriteDrawPacket(DrawProtocolMap& map, const WintabPacketInput& input) {
  const uint32_t serial = map.WriteSerial;
  const WintabOrientation orientation = OrientationFromTilt(input.TiltX, input.TiltY);
  const uint32_t y = input.Y <= kDrawExtentY ? input.Y : kDrawExtentY;
  // The slot still holds the packet serial - 1000, which a client far behind
  // may be copying: it learns from the write serial, read after its copy,
  // that the slot is being overwritten, so that serial must be visible before
  // any byte of the new packet.
  __atomic_thread_fence(__ATOMIC_RELEASE);
  DrawPacket& packet = map.PacketRing[RingSlotOf(serial)];
  packet.PacketStatus = input.Status;
  packet.PacketX = input.X;
  packet.PacketY = kDrawExtentY - y;
  packet.PacketPressure = input.Pressure;
  packet.PacketAzimuth = orientation.Azimuth;
  packet.PacketAltitude = orientation.Altitude;
  packet.PacketTwist = 0;
  PublishWriteSerial(map, serial + 1);
  return serial;
}

}  // namespace corv
