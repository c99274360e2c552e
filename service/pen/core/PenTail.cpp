#include "service/pen/core/PenTail.h"

#include "service/pen/core/PenMapping.h"
#include "service/pen/core/PointerInjection.h"
#include "service/wintablink/core/WintabPacketValues.h"

namespace corv {

namespace {

// The foreground application is classified on the report that changes the
// pen status and on the five after it.
constexpr int32_t kReclassifyReports = 5;

bool UsesMousePath(int32_t code, int32_t windowsInk) {
  switch (code) {
    case 1: case 15: case 24: case 25: case 26:
      return true;
    case 8: case 9: case 10:
      return false;
    default:
      return windowsInk == 0;
  }
}

// The outputs of the last mapped report stay as they were; only the pen's
// pressure goes.
void KeepLastPosition(PenState& p) {
  p.PenX = static_cast<uint32_t>(p.LastPenX);
  p.PenY = static_cast<uint32_t>(p.LastPenY);
  p.PenPressure = 0;
  p.Ink.Pressure = 0;
  p.Wintab.Pressure = 0;
}

}  // namespace

void RunPenTail(PenContext& tablet, const PenEnvironment& env, ReportSink& sink) {
  PenState& p = tablet.Pen;
  const DeviceDescription& d = tablet.Device;
  const TabletSettings& s = tablet.Settings;

  if (p.PenStatus != p.LastPenStatus) {
    tablet.ApplicationCode = sink.ClassifyForeground();
    p.ReclassifyCountdown = 1;
  } else if (p.ReclassifyCountdown >= 1 && p.ReclassifyCountdown <= kReclassifyReports) {
    tablet.ApplicationCode = sink.ClassifyForeground();
    ++p.ReclassifyCountdown;
  } else {
    p.ReclassifyCountdown = 0;
  }

  MapResult mapped = MapPenPoint(tablet, env);
  if (mapped != MapResult::Mapped) {
    if (const char* message = MapResultMessage(mapped)) sink.Trace(message);
    // A tablet may report leaving range with zero or stale coordinates,
    // outside the work area or the tablet. A pen that was in range still
    // leaves it, where it last was, or its stroke would stay open.
    if (p.PenStatus != d.OutOfRangeStatus || p.LastPenStatus == 0) return;
    KeepLastPosition(p);
  }

  // (A WinUSB tablet without the virtual digitizer has WindowsInk 0: the
  // settings are published so.)
  if (UsesMousePath(tablet.ApplicationCode, s.WindowsInk)) {
    InjectMouse(tablet, env, sink);
    const uint8_t mode = p.DeviceMode;
    if (!IsWinUsbTablet(d) && (mode & 0x02)) SetDeviceMode(p, sink, static_cast<uint8_t>(mode & ~0x02));
  } else {
    InjectInk(tablet, env, sink);
  }

  // Pen side buttons run profile 0's PenButton records 1 (lower) and 2 (upper).
  static constexpr uint8_t kButtonBits[2] = {0x02, 0x04};
  for (uint32_t i = 0; i < 2; ++i) {
    const uint8_t bit = kButtonBits[i];
    if ((p.PenStatus ^ p.LastPenStatus) & bit) {
      sink.RunKey({KeyCategory::PenButton, i + 1, (p.PenStatus & bit) ? 1 : 0, true});
    }
  }

  if (!(tablet.ApplicationCode == 2 && s.WindowsInk != 0)) {
    WintabPoint& w = p.Wintab;
    w.Status = WintabStatusFor(d, tablet.LowerButtonRightClick, tablet.ApplicationCode, p.PenStatus,
                               p.LastWintabStatus);
    p.LastWintabStatus = w.Status;
    sink.SendWintabPacket(WintabPacketInput{w.Status, w.X, w.Y, w.Pressure, w.TiltX, w.TiltY});
  }

  p.LastPenX = static_cast<int32_t>(p.PenX);
  p.LastPenY = static_cast<int32_t>(p.PenY);
  if (p.PenStatus != d.OutOfRangeStatus) {
    p.LastInkX = p.Ink.X;
    p.LastInkY = p.Ink.Y;
  }
  p.LastPenStatus = p.PenStatus == d.OutOfRangeStatus ? 0 : p.PenStatus;
}

}  // namespace corv
