// The report path's effects on Windows: key functions, the settings
// application, mode commands to the tablet, SendInput, the virtual digitizer
// and the Wintab link.
#pragma once

#include "service/device/DeviceBackend.h"
#include "service/pen/core/ReportSink.h"

namespace corv {

class CTablet;

class TabletReportSink : public ReportSink {
 public:
  // tablet may be null (pointer output alone); digitizer is null when the
  // virtual digitizer is absent.
  TabletReportSink(CTablet* tablet, DeviceIo* digitizer) : m_Tablet(tablet), m_Digitizer(digitizer) {}

  void RunKey(const KeyEvent& event) override;
  void CapturePointTaken() override;
  int32_t ClassifyForeground() override;
  bool SendModeCommand(uint8_t mode) override;
  void SendMouseInput(uint32_t flags, int32_t dx, int32_t dy) override;
  void WriteDigitizer(const DigitizerReport& report) override;
  void SendWintabPacket(const WintabPacketInput& packet) override;
  bool ButtonsSwapped() override;
  bool SflWindowPresent() override;
  bool CursorPos(int32_t& x, int32_t& y) override;
  void Trace(const char* text) override;

 private:
  CTablet* m_Tablet;
  DeviceIo* m_Digitizer;
};

}  // namespace corv
