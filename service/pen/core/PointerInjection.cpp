#include "service/pen/core/PointerInjection.h"

#include <algorithm>

#include "service/pen/core/PenMapping.h"

namespace corv {

namespace {

constexpr uint8_t kTipBit = 0x01;
constexpr uint8_t kUpperBarrelBit = 0x04;
constexpr uint8_t kModeMouse = 0x01;      // the tablet moves the pointer itself
constexpr uint8_t kModeDigitizer = 0x02;  // the tablet is a digitizer itself
constexpr uint8_t kDigitizerModeCommand = 0x06;
constexpr uint8_t kInkInRange = 0xA0;
constexpr uint8_t kInkOutOfRange = 0xC0;
constexpr uint8_t kInkEraserHover = 0x24;
constexpr uint8_t kInkEraserTouch = 0x28;
constexpr int32_t kAppNoInjection = 1;
constexpr int32_t kAppDeviceMouse = 4;

// The middle-click substitute holds mouse input back while it is pressed;
// once released the mark is cleared and input flows again.
bool MouseInputHeldBack(PenState& p) {
  if (p.MiddleClickState == 1) return true;
  if (p.MiddleClickState != 0) p.MiddleClickState = 0;
  return false;
}

int32_t ToInt32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

void SetDeviceMode(PenState& pen, ReportSink& sink, uint8_t mode) {
  if (sink.SendModeCommand(mode)) pen.DeviceMode = mode;
}

void InjectMouse(PenContext& tablet, const PenEnvironment& env, ReportSink& sink) {
  const DeviceDescription& d = tablet.Device;
  const TabletSettings& s = tablet.Settings;
  PenState& p = tablet.Pen;
  const int32_t code = tablet.ApplicationCode;

  if (!env.HasVirtualDigitizer && !IsWinUsbTablet(d)) {
    const uint8_t mode = p.DeviceMode;
    if (code == kAppDeviceMouse) {
      if (mode & kModeMouse) return;
      if (!env.ServiceIsAdmin) {
        SetDeviceMode(p, sink, static_cast<uint8_t>(mode | kModeMouse));
        return;
      }
    } else if (mode & kModeMouse) {
      SetDeviceMode(p, sink, static_cast<uint8_t>(mode & ~kModeMouse));
    }
  }

  const uint8_t tip = p.PenStatus & kTipBit;
  const bool tipChanged = tip != (p.LastPenStatus & kTipBit);
  // A tablet may send its out-of-range report with zero or stale
  // coordinates: leaving range releases where the pointer is and moves
  // nothing, or a drawing program gets a line to that point.
  const bool leaving = p.PenStatus == d.OutOfRangeStatus;

  if (s.TabletWorkMode != 0) {
    p.Mouse.Button = tip;
    const int monitors = env.Monitors != nullptr ? env.Monitors->MonitorCount : 0;
    if (monitors == 1 && env.HasVirtualDigitizer) {
      p.Mouse.X = leaving ? p.LastInkX : p.Ink.X;
      p.Mouse.Y = leaving ? p.LastInkY : p.Ink.Y;
      if (code == kAppNoInjection) return;
      DigitizerReport report;
      BuildDigitizerMouseReport(p.Mouse.Button, static_cast<uint16_t>(p.Mouse.X), static_cast<uint16_t>(p.Mouse.Y),
                                report);
      sink.WriteDigitizer(report);
      return;
    }
    if (code == kAppNoInjection) return;
    const bool swapped = sink.ButtonsSwapped();
    const uint32_t down = swapped ? kMouseRightDown : kMouseLeftDown;
    const uint32_t up = swapped ? kMouseRightUp : kMouseLeftUp;
    // A press or release in range, and the first report in range, carry the
    // position too: without MOVE the system ignores the coordinates and the
    // click lands where the previous report left the pointer.
    const uint32_t at = kMouseMove | kMouseAbsolute;
    uint32_t flags;
    if (leaving) {
      flags = up | kMouseAbsolute;
    } else if (tipChanged) {
      flags = (tip ? down : up) | at;
    } else if (p.PenStatus == 0) {
      return;
    } else if (p.LastPenStatus == 0) {
      flags = up | at;  // first report in range
    } else {
      flags = at;
    }
    if (MouseInputHeldBack(p)) return;
    sink.SendMouseInput(flags, p.Mouse.X, p.Mouse.Y);
    return;
  }

  // Relative mode.
  p.Relative.Button = tip;
  int64_t dx = 0, dy = 0;
  if (!leaving && p.LastPenStatus != 0 && p.LastPenStatus != d.OutOfRangeStatus) {
    // Rates beyond 1 to 40 would divide by zero below.
    const int64_t rate = std::clamp<int64_t>(s.MouseRate, 1, 40);
    const int64_t ax = int64_t{p.PenX} - p.LastPenX + p.RelativeRemainderX;
    const int64_t ay = int64_t{p.PenY} - p.LastPenY + p.RelativeRemainderY;
    dx = rate * ax / 40;
    dy = rate * ay / 40;
    const int64_t q = 40 / rate;
    p.RelativeRemainderX = static_cast<int32_t>(ax % q);
    p.RelativeRemainderY = static_cast<int32_t>(ay % q);
  } else {
    p.RelativeRemainderX = 0;
    p.RelativeRemainderY = 0;
  }
  p.Relative.Dx = ToInt32(dx);
  p.Relative.Dy = ToInt32(dy);
  if (code == kAppNoInjection || sink.SflWindowPresent()) return;

  if (env.HasVirtualDigitizer) {
    // One signed byte per axis: a larger move is clamped, never wrapped into
    // a jump the other way.
    DigitizerReport report;
    BuildDigitizerRelativeReport(p.Relative.Button, static_cast<int8_t>(std::clamp<int64_t>(dx, -127, 127)),
                                 static_cast<int8_t>(std::clamp<int64_t>(dy, -127, 127)), report);
    sink.WriteDigitizer(report);
  } else {
    if (MouseInputHeldBack(p)) return;
    const int64_t mx = d.MaxX > 0 ? dx * 65535 / d.MaxX : 0;
    const int64_t my = d.MaxY > 0 ? dy * 65535 / d.MaxY : 0;
    const bool swapped = sink.ButtonsSwapped();
    // A press or release in range moves by the same motion as any other
    // report; leaving range only releases.
    uint32_t flags = leaving ? 0 : kMouseMove;
    if (tipChanged) {
      if (tip) flags |= swapped ? kMouseRightDown : kMouseLeftDown;
      else flags |= swapped ? kMouseRightUp : kMouseLeftUp;
    }
    if (flags != 0) sink.SendMouseInput(flags, ToInt32(mx), ToInt32(my));
  }
  int32_t cx = 0, cy = 0;
  if (env.Monitors != nullptr && sink.CursorPos(cx, cy)) WintabCoordsFromCursor(tablet, *env.Monitors, cx, cy);
}

void InjectInk(PenContext& tablet, const PenEnvironment& env, ReportSink& sink) {
  const DeviceDescription& d = tablet.Device;
  PenState& p = tablet.Pen;
  if (tablet.ApplicationCode == kAppNoInjection) return;

  if (!env.HasVirtualDigitizer) {
    // Without the virtual digitizer a HID tablet is asked to be the
    // digitizer itself; until it is, and for WinUSB tablets that cannot be,
    // the pen drives the mouse instead of doing nothing.
    if (!IsWinUsbTablet(d)) {
      if (p.DeviceMode & kModeDigitizer) return;
      SetDeviceMode(p, sink, kDigitizerModeCommand);
    }
    InjectMouse(tablet, env, sink);
    return;
  }

  if (IsWinUsbTablet(d)) {
    const uint8_t high = p.PenStatus & 0xF0;
    if (high == d.InRangeStatus) p.Ink.Status = static_cast<uint8_t>((p.PenStatus & 0x0F) | kInkInRange);
    else if (high == d.OutOfRangeStatus) p.Ink.Status = kInkOutOfRange;
  } else {
    p.Ink.Status = p.PenStatus;
  }

  DigitizerReport report;
  if ((p.PenStatus ^ p.LastInkEraserStatus) & kUpperBarrelBit) {
    // The upper barrel button switches pen and eraser: leave range first.
    p.Ink.Status = d.OutOfRangeStatus;
    p.Ink.Pressure = 0;
    p.LastInkEraserStatus = p.PenStatus;
    BuildDigitizerPenReport(p.Ink, report);
    sink.WriteDigitizer(report);
    return;
  }
  if (p.EraserMode && p.Ink.Status != kInkOutOfRange && p.PenStatus != d.OutOfRangeStatus) {
    p.Ink.Status = p.Ink.Pressure != 0 ? kInkEraserTouch : kInkEraserHover;
  }
  BuildDigitizerPenReport(p.Ink, report);
  sink.WriteDigitizer(report);
}

}  // namespace corv
