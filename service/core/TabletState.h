// What the service knows of one tablet, as plain data: its description read
// from the device and the user's settings. The Win32 tablet object (CTablet)
// holds these; the pure core (decoding, mapping, settings link, settings
// files) works on them without Windows. Every feature uses them, so they sit
// below all feature folders.
#pragma once

#include <cstdint>

#include "shared/core/SettingsLink.h"

namespace corv {

// Read from the device by the query (and again after resume).
struct DeviceDescription {
  uint16_t VendorId = 0;
  uint16_t ProductId = 0;
  char ModelName[32] = {};  // 8-bit, NUL-terminated, at most 31 characters
  uint32_t MaxX = 0;
  uint32_t MaxY = 0;
  uint32_t MaxPressure = 0;
  uint8_t InfoByte = 0;  // passed to the settings link only
  uint8_t HotkeyCount = 0;
  uint8_t SoftkeyCount = 0;
  uint8_t DialCount = 0;
  uint8_t TouchCount = 0;
  uint8_t IsPenDisplay = 0;
  uint16_t Resolution = 0;
  uint32_t FirmwareVersion = 0;
  uint8_t DeviceMode = 1;  // bit 0: the tablet moves the pointer itself; bit 1: it is a digitizer itself
  int32_t Use3ByteCoords = 0;
  int32_t HasTilt = 0;
  uint8_t InRangeStatus = 0;
  uint8_t OutOfRangeStatus = 0;
  uint32_t TabletMonitorNumber = 0;             // MonitorId of a pen display's own monitor
  char16_t MonitorName[wire::kMonitorNameUnits] = {};  // that monitor's display device name
};

// The user's settings of one tablet (stored in the settings files, exchanged
// over the settings link). The processing thread reads them per report.
struct TabletSettings {
  float PressureLeft = 0;
  float PressureMiddleX = 0;
  float PressureMiddleY = 0;
  float PressureRight = 0;
  uint32_t WorkLeft = 0;  // work area, tablet units
  uint32_t WorkTop = 0;
  uint32_t WorkRight = 0;
  uint32_t WorkBottom = 0;
  uint16_t WorkOrientation = 0;  // 0, or 180 for left-hand use
  int32_t WindowsInk = 0;
  int32_t TabletWorkMode = 1;  // 1 pen (absolute), 0 mouse (relative)
  uint8_t MouseRate = 4;       // 1 to 10
  int32_t AntiAliasing = 0;
  uint32_t m_MonitorId = 0;  // ScreenId
  int32_t m_MonitorLeft = 0;
  int32_t m_MonitorRight = 0;
  int32_t m_MonitorTop = 0;
  int32_t m_MonitorBottom = 0;
  int32_t bCalibrated = 0;
  int32_t CalibrationSuspended = 0;
  float kX = 1.0f;
  float kY = 1.0f;
  float kcLX = 1.0f;
  float kcLY = 1.0f;
  uint32_t TabletValue = 0;
};

}  // namespace corv
