// What a tablet's pen output has left pressed or in range: mouse buttons sent
// with SendInput, the virtual digitizer's mouse buttons and its pen, and the
// pen as Wintab clients last saw it. Noted as the outputs go out, so that a
// tablet that goes away lets go of exactly these and of nothing else.
#pragma once

#include <cstdint>

#include "service/pen/core/DigitizerReport.h"
#include "service/keys/core/InputSink.h"
#include "service/pen/core/ReportSink.h"

namespace corv {

class PointerHold {
 public:
  // Passes every call on to the target and notes what it leaves down.
  class Sink : public ReportSink {
   public:
    Sink(PointerHold& hold, ReportSink& target) : m_Hold(hold), m_Target(target) {}
    void RunKey(const KeyEvent& event) override { m_Target.RunKey(event); }
    void CapturePointTaken() override { m_Target.CapturePointTaken(); }
    int32_t ClassifyForeground() override { return m_Target.ClassifyForeground(); }
    bool SendModeCommand(uint8_t mode) override { return m_Target.SendModeCommand(mode); }
    void SendMouseInput(uint32_t flags, int32_t dx, int32_t dy) override;
    void WriteDigitizer(const DigitizerReport& report) override;
    void SendWintabPacket(const WintabPacketInput& packet) override;
    bool ButtonsSwapped() override { return m_Target.ButtonsSwapped(); }
    bool SflWindowPresent() override { return m_Target.SflWindowPresent(); }
    bool CursorPos(int32_t& x, int32_t& y) override { return m_Target.CursorPos(x, y); }
    void Trace(const char* text) override { m_Target.Trace(text); }

   private:
    PointerHold& m_Hold;
    ReportSink& m_Target;
  };

  // The down flags (kMouseLeftDown, kMouseRightDown, kMouseMiddleDown) of the
  // SendInput buttons held.
  uint32_t Buttons() const { return m_Buttons; }
  bool AnyDown() const {
    return m_Buttons != 0 || m_DigitizerButton || m_RelativeButton || m_PenInRange || m_WintabInRange;
  }

  // Lets go of everything held: each SendInput button in `buttons` or held
  // here goes up once where the pointer is, then the digitizer's absolute and
  // relative button, then its pen leaves range where it was, then the pen
  // Wintab clients last saw in range leaves it there with nothing pressed.
  // Forgets it all.
  void Release(ReportSink& sink, uint32_t buttons = 0);

 private:
  void NoteMouse(uint32_t flags);
  void NoteDigitizer(const DigitizerReport& report);
  void NoteWintab(const WintabPacketInput& packet);

  uint32_t m_Buttons = 0;
  bool m_DigitizerButton = false;  // absolute mouse report with the button down
  uint16_t m_DigitizerX = 0, m_DigitizerY = 0;
  bool m_RelativeButton = false;
  bool m_PenInRange = false;
  uint16_t m_PenX = 0, m_PenY = 0;
  bool m_WintabInRange = false;  // the last Wintab packet was not out of range
  WintabPacketInput m_LastWintab;
};

// The SendInput down flag of a key function's button, as the system's button
// swap turns it.
uint32_t MouseDownFlag(MouseButton button, bool swapped);

}  // namespace corv
