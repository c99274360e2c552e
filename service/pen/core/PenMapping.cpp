#include "service/pen/core/PenMapping.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "service/pen/core/PressureCurve.h"
#include "service/display/core/ScreenMap.h"

namespace corv {

namespace {

// Rectangles in tablet units can reach past 32 bits on 3-byte tablets.
struct TabletRect {
  int64_t Left, Top, Right, Bottom;
  bool Contains(int64_t x, int64_t y) const { return Left <= x && x < Right && Top <= y && y < Bottom; }
};

// Truncation toward zero that never meets an out-of-range conversion.
int64_t Truncate(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int64_t>(std::clamp(v, -1e15, 1e15));
}

uint16_t ClampOutput(int64_t v, int64_t max) { return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, max)); }

// Application codes whose Wintab coordinates are not corrected for display
// scaling when one monitor or part of the desktop is mapped.
bool KeepsUnscaledWintab(int32_t code) {
  switch (code) {
    case 1: case 2: case 5: case 18: case 19: case 24: case 25: case 26: case 27: case 32:
      return true;
    default:
      return false;
  }
}

double UsableScale(double s) { return (std::isfinite(s) && s > 0) ? s : 1.0; }

// Division rounding up, for either sign of n (d > 0): integer division
// truncates toward zero, which rounds a negative quotient up but a positive
// one down.
int64_t DivideRoundingUp(int64_t n, int64_t d) { return n / d + (n % d > 0 ? 1 : 0); }

void SetMouseOutput(MouseOutput& out, const MonitorTables& m, int64_t px, int64_t py) {
  const DesktopRect& v = m.First.Records[0].Rect;
  out.X = MouseCoordinate(px, m.PrimaryWidth, v.Left, v.Right);
  out.Y = MouseCoordinate(py, m.PrimaryHeight, v.Top, v.Bottom);
}

// Fraction of a coordinate within [origin, origin + extent); an empty
// reference gives the fallback.
double Fraction(int64_t v, int64_t origin, int64_t extent, double fallback) {
  return extent > 0 ? static_cast<double>(v - origin) / static_cast<double>(extent) : fallback;
}

}  // namespace

int32_t MouseCoordinate(int64_t pixel, int64_t primarySize, int64_t desktopLow, int64_t desktopHigh) {
  if (primarySize <= 0) return 0;
  // Held on the desktop, which always holds the primary screen: a point past
  // its far edge lands on the last pixel rather than beyond it.
  const int64_t first = std::clamp<int64_t>(std::min<int64_t>(0, desktopLow), INT32_MIN, 0);
  const int64_t last = std::clamp<int64_t>(std::max<int64_t>(primarySize, desktopHigh), 1, INT32_MAX) - 1;
  const int64_t p = std::clamp(pixel, first, last);
  // The system puts value v on pixel v * size / 65536, rounded down. The
  // smallest v that names p lands on p whether the system rounds down or to
  // the nearest; scaling by 65535 and truncating names the pixel before.
  const int64_t v = DivideRoundingUp(p * 65536, primarySize);
  // Some systems leave the pointer where it is for a 0; 1 still names pixel 0.
  return static_cast<int32_t>(std::clamp<int64_t>(v == 0 ? 1 : v, INT32_MIN, INT32_MAX));
}

const char* MapResultMessage(MapResult result) {
  switch (result) {
    case MapResult::OutsideTablet: return "WorkareaAvaibleRect not in rect\n";
    case MapResult::OutsideWorkArea: return "WorkareaActiveRect not in rect\n";
    case MapResult::NoMonitor: return "disp count is 0\n";
    default: return nullptr;
  }
}

bool FineModeInForce(const FineModeState& fine) { return fine.On && !fine.Rect.IsEmpty(); }

MapResult MapPenPoint(PenContext& tablet, const PenEnvironment& env) {
  // The settings were resolved against the monitors when they last changed
  // (a pen display's work area is its whole surface by then).
  const DeviceDescription& d = tablet.Device;
  const TabletSettings& s = tablet.Settings;
  PenState& p = tablet.Pen;

  const int64_t maxX = d.MaxX;
  const int64_t maxY = d.MaxY;
  TabletRect active{s.WorkLeft, s.WorkTop, int64_t{s.WorkRight} + 1, int64_t{s.WorkBottom} + 1};
  if (s.WorkOrientation == 180) {
    active = {maxX - s.WorkRight, maxY - s.WorkBottom, maxX - s.WorkLeft + 1, maxY - s.WorkTop + 1};
  }

  int64_t x = p.PenX;
  int64_t y = p.PenY;
  if (x > maxX || y > maxY) return MapResult::OutsideTablet;
  if (!active.Contains(x, y)) return MapResult::OutsideWorkArea;
  if (env.Monitors == nullptr || env.Monitors->MonitorCount <= 0) return MapResult::NoMonitor;
  const MonitorTables& m = *env.Monitors;

  // Calibration of a pen display mapped to its own monitor. Factors of 0 (or
  // not finite) cannot be applied and leave the point as it is.
  if (d.IsPenDisplay && d.TabletMonitorNumber == s.m_MonitorId && s.bCalibrated == 1 && !s.CalibrationSuspended &&
      s.kX != 0 && s.kY != 0 && std::isfinite(s.kX) && std::isfinite(s.kY)) {
    const int64_t hx = maxX / 2;
    const int64_t hy = maxY / 2;
    float xf = static_cast<float>(x - hx) / s.kX + static_cast<float>(hx) * s.kcLX;
    float yf = static_cast<float>(y - hy) / s.kY + static_cast<float>(hy) * s.kcLY;
    if (!(xf > -1.0f) || !(yf > -1.0f) || !(xf < static_cast<float>(maxX + 1)) || !(yf < static_cast<float>(maxY + 1)))
      return MapResult::CalibratedOutside;
    int64_t cx = static_cast<int64_t>(xf);
    int64_t cy = static_cast<int64_t>(yf);
    if (cx > maxX || cy > maxY) return MapResult::CalibratedOutside;
    x = cx;
    y = cy;
  }

  // Rotation of the target monitor.
  if (s.m_MonitorId >= 2) {
    float fx = maxX > 0 ? static_cast<float>(x) / static_cast<float>(maxX) : 0.0f;
    float fy = maxY > 0 ? static_cast<float>(y) / static_cast<float>(maxY) : 0.0f;
    // The monitor the screen map was resolved to (record 1 when it is gone).
    const int k = std::max(1, MappedMonitorRecord(m, m.Second, s.m_MonitorId, s));
    float rx = fx, ry = fy;
    switch (m.Second.Records[k].Mode.Orientation) {
      case 1: rx = 1 - fy; ry = fx; break;
      case 2: rx = 1 - fx; ry = 1 - fy; break;
      case 3: rx = fy; ry = 1 - fx; break;
      default: break;
    }
    x = static_cast<int64_t>(static_cast<float>(maxX) * rx);
    y = static_cast<int64_t>(static_cast<float>(maxY) * ry);
  }

  // Work-area scaling. The active rectangle is not empty (the point lies in
  // it); a point that calibration or rotation moved out of it is held at the
  // tablet's edge rather than wrapped.
  x = std::clamp<int64_t>((x - active.Left) * maxX / (active.Right - active.Left), 0, maxX);
  y = std::clamp<int64_t>((y - active.Top) * maxY / (active.Bottom - active.Top), 0, maxY);
  if (s.WorkOrientation == 180) {
    x = maxX - x;
    y = maxY - y;
  }
  p.PenX = static_cast<uint32_t>(x);
  p.PenY = static_cast<uint32_t>(y);

  ComputeOutputCoords(tablet, env);
  ApplyPenPressure(tablet);
  return MapResult::Mapped;
}

void ComputeOutputCoords(PenContext& tablet, const PenEnvironment& env) {
  if (env.Monitors == nullptr) return;
  const MonitorTables& m = *env.Monitors;
  const TabletSettings& s = tablet.Settings;
  PenState& p = tablet.Pen;
  const int count = std::clamp(m.MonitorCount, 0, kMaxMonitors);
  const int64_t maxX = tablet.Device.MaxX;
  const int64_t maxY = tablet.Device.MaxY;
  const int64_t x = p.PenX;
  const int64_t y = p.PenY;
  const int32_t code = tablet.ApplicationCode;
  const DesktopRect& desk = m.Second.Records[0].Rect;
  const double inkX = maxX > 0 ? 32767.0 / maxX : 0.0;
  const double inkY = maxY > 0 ? 32767.0 / maxY : 0.0;
  const double tabX = maxX > 0 ? 50000.0 / maxX : 0.0;
  const double tabY = maxY > 0 ? 30000.0 / maxY : 0.0;
  const bool fine = FineModeInForce(env.FineMode);

  if (s.m_MonitorId == SCREEN_MAP_ALL && !fine) {
    int64_t px = Truncate((maxX > 0 ? static_cast<double>(desk.Width() * x) / maxX : 0.0) + desk.Left);
    int64_t py = Truncate((maxY > 0 ? static_cast<double>(desk.Height() * y) / maxY : 0.0) + desk.Top);
    int k = 0;
    for (int i = 1; i <= count; ++i) {
      if (m.Second.Records[i].Rect.Contains(px, py)) {
        k = i;
        break;
      }
    }
    SetMouseOutput(p.Mouse, m, px, py);
    p.Ink.X = ClampOutput(Truncate(inkX * x), 32767);
    p.Ink.Y = ClampOutput(Truncate(inkY * y), 32767);
    double wx = tabX * x;
    double wy = tabY * y;
    if (code != 1 && code != 2 && k != 0) {
      // The pen is over a scaled monitor: Wintab clients see its logical pixels.
      double scale = UsableScale(m.First.Records[k].Scale);
      wx = static_cast<double>(Truncate(wx)) / scale;
      wy = static_cast<double>(Truncate(wy)) / scale;
    }
    p.Wintab.X = ClampOutput(Truncate(wx), 50000);
    p.Wintab.Y = ClampOutput(Truncate(wy), 30000);
    return;
  }

  // The rectangles were computed with the snapshot; unresolved ones (no
  // tables when it was built) give no output.
  const OutputRects& o = fine ? env.FineOutput : env.Output;
  if (!o.Resolved) return;
  const DesktopRect& r = o.Mapped;
  const int64_t px = maxX > 0 ? r.Left + r.Width() * x / maxX : r.Left;
  const int64_t py = maxY > 0 ? r.Top + r.Height() * y / maxY : r.Top;
  SetMouseOutput(p.Mouse, m, px, py);

  const int64_t tLeft = o.TargetLeft;
  const int64_t tTop = o.TargetTop;
  const int64_t tRight = o.TargetRight;
  const int64_t tBottom = o.TargetBottom;
  // The pen's position on the whole desktop, in tablet units.
  // In double: a mapping rectangle far outside its monitor makes these terms
  // larger than 64-bit products can hold.
  const double qx = desk.Width() > 0 ? Truncate((static_cast<double>(tLeft - desk.Left) * maxX +
                                                 static_cast<double>(tRight - tLeft) * x) /
                                                static_cast<double>(desk.Width()))
                                     : 0.0;
  const double qy = desk.Height() > 0 ? Truncate((static_cast<double>(tTop - desk.Top) * maxY +
                                                  static_cast<double>(tBottom - tTop) * y) /
                                                 static_cast<double>(desk.Height()))
                                      : 0.0;
  p.Ink.X = ClampOutput(Truncate(qx * inkX), 32767);
  p.Ink.Y = ClampOutput(Truncate(qy * inkY), 32767);
  double scale = KeepsUnscaledWintab(code) ? 1.0 : o.WintabScale;
  p.Wintab.X = ClampOutput(Truncate(qx / scale * tabX), 50000);
  p.Wintab.Y = ClampOutput(Truncate(qy / scale * tabY), 30000);
}

namespace {

// R (where the tablet lands), and T, the same rectangle carried from the
// first table's monitor A onto its second-table record B.
OutputRects ComputeOutputRects(const DeviceDescription& d, const TabletSettings& s, const MonitorTables& m,
                               const FineModeState* fine) {
  OutputRects o;
  o.Resolved = true;
  const DesktopRect r = fine ? fine->Rect : ScreenMapRect(s);
  int k = 1;
  DesktopRect a, b;
  if (fine) {
    a = fine->Rect;
    b = fine->MonitorRect;
  } else {
    // The monitor the screen map was resolved to (record 1 when it is gone).
    k = std::max(1, MappedMonitorRecord(m, m.Second, s.m_MonitorId, s));
    a = m.First.Records[k].Rect;
    b = m.Second.Records[k].Rect;
  }
  double fx0 = 0, fy0 = 0, fx1 = 1, fy1 = 1;
  if (!d.IsPenDisplay) {
    fx0 = Fraction(r.Left, a.Left, a.Width(), 0.0);
    fy0 = Fraction(r.Top, a.Top, a.Height(), 0.0);
    fx1 = Fraction(r.Right, a.Left, a.Width(), 1.0);
    fy1 = Fraction(r.Bottom, a.Top, a.Height(), 1.0);
  }
  o.Mapped = r;
  o.TargetLeft = Truncate(static_cast<double>(b.Width()) * fx0 + b.Left);
  o.TargetTop = Truncate(static_cast<double>(b.Height()) * fy0 + b.Top);
  o.TargetRight = Truncate(static_cast<double>(b.Width()) * fx1 + b.Left);
  o.TargetBottom = Truncate(static_cast<double>(b.Height()) * fy1 + b.Top);
  o.WintabScale = UsableScale(m.Second.Records[k].Scale);
  return o;
}

}  // namespace

void ResolveOutputRects(const DeviceDescription& device, const TabletSettings& settings, PenEnvironment& env) {
  env.Output = {};
  env.FineOutput = {};
  if (env.Monitors == nullptr) return;
  env.Output = ComputeOutputRects(device, settings, *env.Monitors, nullptr);
  if (!env.FineMode.Rect.IsEmpty()) env.FineOutput = ComputeOutputRects(device, settings, *env.Monitors, &env.FineMode);
}

void ApplyPenPressure(PenContext& tablet) {
  PenState& p = tablet.Pen;
  if (p.PenPressure == 0) {
    p.Ink.Pressure = 0;
    p.Wintab.Pressure = 0;
    return;
  }
  const TabletSettings& s = tablet.Settings;
  p.Ink.TiltX = p.PenTiltX;
  p.Ink.TiltY = p.PenTiltY;
  p.Wintab.TiltX = p.PenTiltX;
  p.Wintab.TiltY = p.PenTiltY;
  uint16_t out = ApplyPressureCurve({s.PressureLeft, s.PressureMiddleX, s.PressureMiddleY, s.PressureRight},
                                    p.PenPressure, tablet.Device.MaxPressure);
  p.Ink.Pressure = out;
  p.Wintab.Pressure = out;
}

void WintabCoordsFromCursor(PenContext& tablet, const MonitorTables& m, int32_t cursorX, int32_t cursorY) {
  const DesktopRect& v = m.First.Records[0].Rect;
  double wx = v.Width() > 0 ? static_cast<double>(Truncate(50000.0 / v.Width() * (int64_t{cursorX} - v.Left))) : 0.0;
  double wy = v.Height() > 0 ? static_cast<double>(Truncate(30000.0 / v.Height() * (int64_t{cursorY} - v.Top))) : 0.0;
  const int count = std::clamp(m.MonitorCount, 0, kMaxMonitors);
  int k = 0;
  for (int i = 1; i <= count; ++i) {
    if (m.Second.Records[i].Rect.Contains(cursorX, cursorY)) {
      k = i;
      break;
    }
  }
  double scale = UsableScale(m.First.Records[k].Scale);
  const int32_t code = tablet.ApplicationCode;
  if (code == 1 || code == 2) {
    wx *= scale;
    wy *= scale;
  } else {
    wx /= scale;
    wy /= scale;
  }
  tablet.Pen.Wintab.X = ClampOutput(Truncate(wx), 50000);
  tablet.Pen.Wintab.Y = ClampOutput(Truncate(wy), 30000);
}

}  // namespace corv
