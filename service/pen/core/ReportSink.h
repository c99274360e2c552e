// The effects of one decoded report on the world outside the pure core: key
// functions, the settings application, the foreground classifier, the tablet
// device, the pointer, the virtual digitizer and the Wintab link. The service
// implements it over Win32; tests record the calls.
#pragma once

#include <cstddef>
#include <cstdint>

#include "service/pen/core/DigitizerReport.h"
#include "service/keys/core/KeyEvent.h"
#include "service/wintablink/core/WintabPacketValues.h"

namespace corv {

// Flags of a mouse input, with the values SendInput uses.
enum MouseFlags : uint32_t {
  kMouseMove = 0x0001,
  kMouseLeftDown = 0x0002,
  kMouseLeftUp = 0x0004,
  kMouseRightDown = 0x0008,
  kMouseRightUp = 0x0010,
  kMouseMiddleDown = 0x0020,
  kMouseMiddleUp = 0x0040,
  kMouseAbsolute = 0x8000,
};

class ReportSink {
 public:
  virtual ~ReportSink() = default;

  // Runs one key record of the profile in force (or of profile 0).
  virtual void RunKey(const KeyEvent& event) = 0;
  // A work-area capture point was recorded (the settings application is told).
  virtual void CapturePointTaken() = 0;
  // The foreground application's code, classified now.
  virtual int32_t ClassifyForeground() = 0;
  // Sends the mode command 0x09 0x01 mode to the tablet; whether the write
  // completed.
  virtual bool SendModeCommand(uint8_t mode) = 0;
  // One mouse input (SendInput).
  virtual void SendMouseInput(uint32_t flags, int32_t dx, int32_t dy) = 0;
  // Writes one report to the virtual digitizer.
  virtual void WriteDigitizer(const DigitizerReport& report) = 0;
  // Publishes one complete packet (status in Wintab form) to Wintab clients.
  virtual void SendWintabPacket(const WintabPacketInput& packet) = 0;
  virtual bool ButtonsSwapped() = 0;
  // A window of class "sfl_window_class" exists.
  virtual bool SflWindowPresent() = 0;
  virtual bool CursorPos(int32_t& x, int32_t& y) = 0;
  // A trace line of the report path.
  virtual void Trace(const char* text) = 0;
};

}  // namespace corv
