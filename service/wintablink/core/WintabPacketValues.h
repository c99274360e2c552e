// Pure parts of publishing a pen report for Wintab clients: the status byte
// in Wintab form, the orientation from the pen's tilt, the notification kind
// and the write of one packet into the section's ring.
#pragma once

#include <cstdint>

#include "service/keys/core/ApplicationProfile.h"
#include "service/core/TabletState.h"
#include "shared/core/DrawProtocol.h"

namespace corv {

struct WintabOrientation {
  uint32_t Azimuth = 0;   // tenths of a degree, whole degrees only
  uint32_t Altitude = 0;  // tenths of a degree, whole degrees only
};

// Tilt in signed whole degrees along x and y.
WintabOrientation OrientationFromTilt(int32_t tiltX, int32_t tiltY);

// The report's pen status in the form Wintab clients get. previousStatus is
// the status of the tablet's previous packet, kept when a tablet with its
// own status codes reports neither of them.
uint8_t WintabStatusFor(const DeviceDescription& device, bool lowerButtonRightClick, int32_t applicationCode,
                        uint8_t penStatus, uint8_t previousStatus);

// Profile 0's lower pen button (record 1) is bound to a right click.
bool LowerPenButtonIsRightClick(const ProfileList& profiles);

// Kind of the notification that follows a packet, from the status last
// notified for the same tablet (0 before its first packet): entering range
// with any buttons, leaving range with any buttons, or a packet.
NotifyKind NotifyKindFor(uint8_t status, uint8_t lastNotifiedStatus);

// One packet as the ring holds it.
struct WintabPacketInput {
  uint8_t Status = 0;
  uint16_t X = 0;         // 0 to 50000
  uint16_t Y = 0;         // 0 to 30000, measured from the top
  uint16_t Pressure = 0;  // 0 to 8191, after the pressure curve
  int32_t TiltX = 0;
  int32_t TiltY = 0;
};

// Writes the packet into the ring slot of the current write serial (after
// that serial is visible), then publishes the next write serial. Returns the
// packet's serial.
uint32_t WriteDrawPacket(DrawProtocolMap& map, const WintabPacketInput& input);

}  // namespace corv
