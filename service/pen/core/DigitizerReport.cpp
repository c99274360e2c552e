#include "service/pen/core/DigitizerReport.h"

#include <cstring>

namespace corv {

namespace {

void PutU16(uint8_t* at, uint16_t v) {
  at[0] = static_cast<uint8_t>(v & 0xFF);
  at[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

void BuildDigitizerPenReport(const InkOutput& ink, DigitizerReport& out) {
  std::memset(out, 0, sizeof out);
  out[0] = 0x09;
  out[1] = 0x0A;
  out[2] = 0x02;
  out[3] = ink.Status;
  PutU16(out + 4, ink.X);
  PutU16(out + 6, ink.Y);
  PutU16(out + 8, ink.Pressure);
  out[10] = static_cast<uint8_t>(ink.TiltX);
  out[11] = static_cast<uint8_t>(ink.TiltY);
}

void BuildDigitizerMouseReport(uint8_t button, uint16_t x, uint16_t y, DigitizerReport& out) {
  std::memset(out, 0, sizeof out);
  out[0] = 0x09;
  out[1] = 0x07;
  out[2] = 0x01;
  out[3] = button;
  PutU16(out + 4, x);
  PutU16(out + 6, y);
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

}  // namespace corv
