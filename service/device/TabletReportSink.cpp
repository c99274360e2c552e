/*
 * Carries out what report processing decides, one Windows or service call per method. The tablet
 * and the digitizer are borrowed pointers that must outlive the sink; where one is null, the
 * methods that need it do nothing or return false.
 */
#include "service/device/TabletReportSink.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "service/wintablink/DrawingProtocol.h"
#include "service/keys/ForegroundClassifier.h"
#include "service/SettingsApplication.h"
#include "service/device/Tablet.h"
#include "service/keys/TabletKeyHost.h"
#include "service/device/UsbConnection.h"
#include "shared/core/ServiceMessages.h"

namespace corv {

namespace {

// Output reports are written length mod 256 bytes long.
constexpr size_t kMaxModeCommandBytes = 255;
constexpr DWORD kDigitizerWriteTimeoutMs = 1000;

}  // namespace

void TabletReportSink::RunKey(const KeyEvent& event) {
  if (!m_Tablet) return;
  // The profile lock is handed over with the profiles and is not taken here.
  m_Tablet->m_KeyDispatcher.Dispatch(m_Tablet->m_Profiles, m_Tablet->m_ProfileLock, event.Category, event.Index,
                                     event.Argument, m_Tablet->KeyHost());
}

// The qualified name selects the message constant; unqualified, it would name this method.
void TabletReportSink::CapturePointTaken() { PostServiceMessage(corv::CapturePointTaken, 0); }

int32_t TabletReportSink::ClassifyForeground() { return ClassifyForegroundApplication(); }

bool TabletReportSink::SendModeCommand(uint8_t mode) {
  if (!m_Tablet || !m_Tablet->m_Connection) return false;
  uint8_t report[kMaxModeCommandBytes] = {0x09, 0x01, mode};
  // The lower bound keeps the three command bytes whole and the upper one stays inside the array:
  // a length of 0 (WinUSB) gives 3, 64 gives 64, 300 gives 255. Bytes after the command are zero.
  size_t length = std::clamp<size_t>(m_Tablet->m_Connection->OutputReportLength, 3, kMaxModeCommandBytes);
  return WriteOutputReport(*m_Tablet->m_Connection, report, length);
}

void TabletReportSink::SendMouseInput(uint32_t flags, int32_t dx, int32_t dy) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dx = dx;
  input.mi.dy = dy;
  // The flags pass unchanged, so they decide whether dx and dy are a relative move or absolute
  // coordinates.
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

void TabletReportSink::WriteDigitizer(const DigitizerReport& report) {
  // A failed write loses this one report; the next one is written anew.
  if (m_Digitizer) m_Digitizer->Write(report, kDigitizerReportSize, kDigitizerWriteTimeoutMs);
}

void TabletReportSink::SendWintabPacket(const WintabPacketInput& packet) {
  if (m_Tablet) DrawingProtocol().WritePacket(m_Tablet->m_Handle, packet);
}

bool TabletReportSink::ButtonsSwapped() { return GetSystemMetrics(SM_SWAPBUTTON) != 0; }

// Without corv:: the call would find this method again and recurse without end.
bool TabletReportSink::SflWindowPresent() { return corv::SflWindowPresent(); }

bool TabletReportSink::CursorPos(int32_t& x, int32_t& y) {
  POINT p;
  // On failure x and y keep the caller's values.
  if (!GetCursorPos(&p)) return false;
  x = p.x;
  y = p.y;
  return true;
}

void TabletReportSink::Trace(const char* text) { fputs(text, stdout); }

}  // namespace corv
