// Per-tablet state of the report path: the decoder's memory between reports
// and the outputs that one pen report produces. Written by the tablet's
// processing thread (the decoder and the key functions it runs). Two parts
// are shared: the work-area capture, which the settings server starts and
// ends (under the capture's own lock), and the recorded device mode, which
// the resume query resets.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace corv {

struct TabletPointValue {
  int32_t X = 0;
  int32_t Y = 0;
};

// Absolute mouse output: 0-65535 over the primary screen.
struct MouseOutput {
  uint8_t Button = 0;
  int32_t X = 0;
  int32_t Y = 0;
};

// Relative mouse output of one report.
struct RelativeOutput {
  uint8_t Button = 0;
  int32_t Dx = 0;
  int32_t Dy = 0;
};

// Windows Ink output: 0-32767 over the desktop, pressure 0-8191.
struct InkOutput {
  uint8_t Status = 0;
  uint16_t X = 0;
  uint16_t Y = 0;
  uint16_t Pressure = 0;
  int8_t TiltX = 0;
  int8_t TiltY = 0;
};

// Wintab output: x 0-50000, y 0-30000 (downwards), pressure 0-8191, tilt in degrees.
struct WintabPoint {
  uint8_t Status = 0;
  uint16_t X = 0;
  uint16_t Y = 0;
  uint16_t Pressure = 0;
  int32_t TiltX = 0;
  int32_t TiltY = 0;
};

// The two pen taps of a work-area capture. The processing thread records
// them while the settings server has the capture on.
class PenTapCapture {
 public:
  void Begin();
  // Stops recording and hands out the points taken.
  void End(TabletPointValue& first, TabletPointValue& second);
  bool Active() const { return m_Active.load(std::memory_order_acquire); }
  // The first tap fills the first point, every later one the second.
  void Record(int32_t x, int32_t y);
  int32_t Count() const;
  TabletPointValue First() const;
  TabletPointValue Second() const;

 private:
  std::atomic<bool> m_Active{false};  // read per report without the lock
  mutable std::mutex m_Lock;
  int32_t m_Count = 0;
  TabletPointValue m_First;
  TabletPointValue m_Second;
};

struct PenState {
  // The current pen report; PenX and PenY are mapped in place.
  uint8_t PenStatus = 0;
  uint32_t PenX = 0;
  uint32_t PenY = 0;
  uint16_t PenPressure = 0;
  int8_t PenTiltX = 0;
  int8_t PenTiltY = 0;

  // The previous report that was mapped; LastPenStatus 0: pen not in range.
  uint8_t LastPenStatus = 0;
  int32_t LastPenX = 0;
  int32_t LastPenY = 0;
  // The Ink position of the last mapped report in range: the virtual
  // digitizer's mouse report for leaving range carries it, as the
  // out-of-range report's own coordinates may be zero or stale.
  uint16_t LastInkX = 0;
  uint16_t LastInkY = 0;

  // Key state.
  uint8_t HeldKeyBitmap = 0;  // report 7: key byte of the last press
  uint8_t HeldKeyByte2 = 0;   // report 2: key value of the held key
  uint8_t DialSelect = 0;     // the dial addressed last (0 or 1); also read by the dial-switch key function
  uint8_t TouchIndex = 0;

  // Work-area capture (the settings server starts and ends it).
  PenTapCapture Capture;
  uint8_t CaptureTipSeen2 = 0;  // report 2 tablets
  uint8_t CaptureTipSeen9 = 0;  // report 9 tablets

  int32_t ReclassifyCountdown = 0;

  // The tablet's mode byte as last sent or reported (bit 0: the tablet moves
  // the pointer itself; bit 1: it is a digitizer itself). The query after a
  // resume sets the tablet back to 0x04 and resets this with it.
  std::atomic<uint8_t> DeviceMode{1};
  // The Wintab status of the tablet's previous packet.
  uint8_t LastWintabStatus = 0;

  // Injection state.
  uint8_t EraserMode = 0;  // 0 pen, 1 eraser: switched by the mode-switch key function
  int32_t RelativeRemainderX = 0;
  int32_t RelativeRemainderY = 0;
  uint8_t LastInkEraserStatus = 0;
  // 1 while the middle-click substitute is held (mouse input is held back),
  // 2 after its release; the mouse path returns it to 0.
  int32_t MiddleClickState = 0;
  uint32_t MiddleClickTick = 0;

  // Outputs of the last mapped report.
  MouseOutput Mouse;
  RelativeOutput Relative;
  InkOutput Ink;
  WintabPoint Wintab;
};

}  // namespace corv
