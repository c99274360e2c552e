/*
 * Watches a tablet's pen output on its way to the target sink and keeps just enough state to undo
 * it. The sends defined here first note an output, then forward it, and the notes set or clear the
 * flags that Release reads. Release turns each flag still set into one closing output and then
 * resets the object, so a second call without buttons sends nothing more.
 */
#include "service/pen/core/PointerHold.h"

namespace corv {

namespace {

// Each button's up flag is the bit above its down flag.
constexpr uint32_t kButtonDownFlags[] = {kMouseLeftDown, kMouseRightDown, kMouseMiddleDown};

}  // namespace

void PointerHold::Sink::SendMouseInput(uint32_t flags, int32_t dx, int32_t dy) {
  m_Hold.NoteMouse(flags);
  m_Target.SendMouseInput(flags, dx, dy);
}

void PointerHold::Sink::WriteDigitizer(const DigitizerReport& report) {
  m_Hold.NoteDigitizer(report);
  m_Target.WriteDigitizer(report);
}

void PointerHold::Sink::SendWintabPacket(const WintabPacketInput& packet) {
  m_Hold.NoteWintab(packet);
  m_Target.SendWintabPacket(packet);
}

void PointerHold::NoteMouse(uint32_t flags) {
  for (uint32_t down : kButtonDownFlags) {
    if (flags & down) m_Buttons |= down;
    // Checked after the down flag, so a call carrying both flags of one button leaves it noted as
    // up.
    if (flags & (down << 1)) m_Buttons &= ~down;
  }
}

void PointerHold::NoteDigitizer(const DigitizerReport& report) {
  const uint8_t value = DigitizerStatusOrButton(report);
  switch (KindOfDigitizerReport(report)) {
    case DigitizerReportKind::Pen:
      m_PenInRange = (value & kDigitizerPenInRangeBit) != 0;
      m_PenX = DigitizerReportX(report);
      m_PenY = DigitizerReportY(report);
      break;
    case DigitizerReportKind::Mouse:
      m_DigitizerButton = value != 0;
      m_DigitizerX = DigitizerReportX(report);
      m_DigitizerY = DigitizerReportY(report);
      break;
    case DigitizerReportKind::Relative:
      m_RelativeButton = value != 0;
      break;
    case DigitizerReportKind::Unknown:
      break;
  }
}

void PointerHold::NoteWintab(const WintabPacketInput& packet) {
  // Only the high four bits decide range: a status of 0xA1 is compared as 0xA0.
  m_WintabInRange = (packet.Status & 0xF0) != WintabOutOfRangeStatus;
  m_LastWintab = packet;
}

void PointerHold::Release(ReportSink& sink, uint32_t buttons) {
  // The loop works on this local set, which stays whole even if the sink notes the ups back into
  // this object.
  buttons |= m_Buttons;
  for (uint32_t down : kButtonDownFlags) {
    if (buttons & down) sink.SendMouseInput(down << 1, 0, 0);
  }
  DigitizerReport report;
  if (m_DigitizerButton) {
    // An absolute report carries a position, so the last one is repeated to let go without moving
    // the pointer.
    BuildDigitizerMouseReport(0, m_DigitizerX, m_DigitizerY, report);
    sink.WriteDigitizer(report);
  }
  if (m_RelativeButton) {
    BuildDigitizerRelativeReport(0, 0, 0, report);
    sink.WriteDigitizer(report);
  }
  if (m_PenInRange) {
    InkOutput away;
    away.Status = kDigitizerPenOutOfRange;
    away.X = m_PenX;
    away.Y = m_PenY;
    BuildDigitizerPenReport(away, report);
    sink.WriteDigitizer(report);
  }
  if (m_WintabInRange) {
    // The packet a pen leaving range gives, so that every client ends the
    // stroke and gets its proximity leave.
    WintabPacketInput away = m_LastWintab;
    // Position and tilt stay as last sent; only status and pressure change.
    away.Status = WintabOutOfRangeStatus;
    away.Pressure = 0;
    sink.SendWintabPacket(away);
  }
  *this = PointerHold();
}

uint32_t MouseDownFlag(MouseButton button, bool swapped) {
  switch (button) {
    case MouseButton::Primary: return swapped ? kMouseRightDown : kMouseLeftDown;
    case MouseButton::Secondary: return swapped ? kMouseLeftDown : kMouseRightDown;
    case MouseButton::Middle: return kMouseMiddleDown;
  }
  // Reached only by a value outside the enum, which gives no flag.
  return 0;
}

}  // namespace corv
