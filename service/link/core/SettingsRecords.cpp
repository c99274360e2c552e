/*
 * Converts a tablet's settings, and for the screen map also its device description, into the
 * link's fixed wire records. Each function only reads its inputs and takes no lock. The request
 * handler's Apply functions go the other way, so a settings field added to a record has to be
 * added on both sides.
 */
#include "service/link/core/SettingsRecords.h"

#include <cstddef>
#include <cstdint>

#include "shared/core/WireText.h"

namespace corv {

wire::PenInfoRecord PenInfoRecordOf(const TabletSettings& s) {
  wire::PenInfoRecord record{};
  record.PressureLeft = s.PressureLeft;
  record.PressureMiddleX = s.PressureMiddleX;
  record.PressureMiddleY = s.PressureMiddleY;
  record.PressureRight = s.PressureRight;
  return record;
}

wire::WorkAreaRecord WorkAreaRecordOf(const TabletSettings& s) {
  wire::WorkAreaRecord record{};
  record.left = s.WorkLeft;
  record.top = s.WorkTop;
  record.right = s.WorkRight;
  record.bottom = s.WorkBottom;
  record.WorkOrientation = s.WorkOrientation;
  // Mode and ink flag travel as one byte each, so the low eight bits of the setting are what the
  // client sees.
  record.TabletWorkMode = static_cast<uint8_t>(s.TabletWorkMode);
  record.WindowsInk = static_cast<uint8_t>(s.WindowsInk);
  record.MouseRate = s.MouseRate;
  return record;
}

wire::ScreenMapRecord ScreenMapRecordOf(const DeviceDescription& device, const TabletSettings& s) {
  wire::ScreenMapRecord record{};
  record.ScreenId = s.m_MonitorId;
  record.left = s.m_MonitorLeft;
  record.top = s.m_MonitorTop;
  record.right = s.m_MonitorRight;
  record.bottom = s.m_MonitorBottom;
  record.TabletMonitorNumber = device.TabletMonitorNumber;
  record.AntiAliasing = static_cast<uint8_t>(s.AntiAliasing);
  // The text functions work on raw wire bytes, hence the address by offset.
  WriteWireText(reinterpret_cast<uint8_t*>(&record) + offsetof(wire::ScreenMapRecord, MonitorName),
                wire::kMonitorNameUnits, ReadWireText(device.MonitorName, wire::kMonitorNameUnits));
  return record;
}

// CalibrationSuspended is not part of the record.
wire::CalibrationRecord CalibrationRecordOf(const TabletSettings& s) {
  wire::CalibrationRecord record{};
  record.bCalibrated = static_cast<uint8_t>(s.bCalibrated);
  record.kX = s.kX;
  record.kY = s.kY;
  record.kcLX = s.kcLX;
  record.kcLY = s.kcLY;
  return record;
}

}  // namespace corv
