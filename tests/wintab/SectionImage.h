// A zeroed section image with the service's header, and helpers that play the
// service's part: write packets into the ring and publish them.
#pragma once

#include <cstring>
#include <memory>

#include "shared/core/DrawProtocol.h"

namespace corv::test {

inline std::unique_ptr<DrawProtocolMap> NewSectionImage() {
  auto map = std::make_unique<DrawProtocolMap>();
  std::memset(map.get(), 0, sizeof(DrawProtocolMap));
  WriteDrawProtocolHeader(*map);
  return map;
}

inline void PutPacket(DrawProtocolMap& map, uint32_t status, uint32_t x, uint32_t y, uint32_t pressure,
                      uint32_t azimuth = 0, uint32_t altitude = 0) {
  const uint32_t serial = map.WriteSerial;
  map.PacketRing[RingSlotOf(serial)] = DrawPacket{status, x, y, pressure, azimuth, altitude, 0};
  PublishWriteSerial(map, serial + 1);
}

}  // namespace corv::test
