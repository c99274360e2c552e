/*
 * Packs pen and mouse output into fixed-size reports and tells them apart again by their first
 * three bytes. Each builder clears the whole buffer first, so a reused one keeps nothing of a
 * longer earlier report.
 */
#include "service/pen/core/DigitizerReport.h"

#include <cstring>

#include "shared/core/ByteOrder.h"

namespace corv {

void BuildDigitizerPenReport(const InkOutput& ink, DigitizerReport& out) {
  std::memset(out, 0, sizeof out);
  out[0] = 0x09;
  out[1] = 0x0A;
  out[2] = 0x02;
  out[3] = ink.Status;
  WriteU16LE(out + 4, ink.X);
  WriteU16LE(out + 6, ink.Y);
  WriteU16LE(out + 8, ink.Pressure);
  // The cast keeps the low byte of a signed tilt: -5 goes out as 0xFB.
  out[10] = static_cast<uint8_t>(ink.TiltX);
  out[11] = static_cast<uint8_t>(ink.TiltY);
}

void BuildDigitizerMouseReport(uint8_t button, uint16_t x, uint16_t y, DigitizerReport& out) {
  std::memset(out, 0, sizeof out);
  out[0] = 0x09;
  out[1] = 0x07;
  out[2] = 0x01;
  out[3] = button;
  WriteU16LE(out + 4, x);
  WriteU16LE(out + 6, y);
}

void BuildDigitizerRelativeReport(uint8_t button, int8_t dx, int8_t dy, DigitizerReport& out) {
  std::memset(out, 0, sizeof out);
  out[0] = 0x09;
  out[1] = 0x05;
  out[2] = 0x03;
  out[3] = button;
  out[4] = static_cast<uint8_t>(dx);
  out[5] = static_cast<uint8_t>(dy);
}

DigitizerReportKind KindOfDigitizerReport(const DigitizerReport& report) {
  if (report[0] != 0x09) return DigitizerReportKind::Unknown;
  // These byte pairs must match what the builders write, or a built report reads back as Unknown.
  if (report[1] == 0x0A && report[2] == 0x02) return DigitizerReportKind::Pen;
  if (report[1] == 0x07 && report[2] == 0x01) return DigitizerReportKind::Mouse;
  if (report[1] == 0x05 && report[2] == 0x03) return DigitizerReportKind::Relative;
  return DigitizerReportKind::Unknown;
}

// Check the kind first: a relative report keeps dx and dy in bytes 4 and 5, so 1 and 2 would read
// as X = 513.
uint16_t DigitizerReportX(const DigitizerReport& report) { return ReadU16LE(report + 4); }
uint16_t DigitizerReportY(const DigitizerReport& report) { return ReadU16LE(report + 6); }

}  // namespace corv
