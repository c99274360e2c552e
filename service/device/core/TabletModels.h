// The tablet models the service ships settings for, in one table: ids,
// surface, pressure levels, control counts and report lengths. The shipped
// settings files' default work areas and key lists, the panel layout file,
// the scripted-tablet families and the tests are held against it; the
// picture script reads its rows (keep one model per line).
#pragma once

#include <cstdint>
#include <span>

namespace corv {

struct TabletModel {
  uint16_t VendorId;
  uint16_t ProductId;
  uint32_t MaxX;  // the whole surface, tablet units
  uint32_t MaxY;
  uint16_t MaxPressure;
  uint8_t HotkeyCount;
  uint8_t SoftkeyCount;
  uint8_t DialCount;
  uint8_t TouchCount;
  uint16_t InputReportLength;   // HID input report, or the WinUSB IN pipe's packet size
  uint16_t OutputReportLength;  // 0 over WinUSB
  bool ThreeByteCoordinates;    // HID reports carry 24-bit coordinates and tilt
};

std::span<const TabletModel> TabletModels();
// Null for a model the table does not know.
const TabletModel* FindTabletModel(uint16_t vendorId, uint16_t productId);

}  // namespace corv
