#include "service/keys/TabletKeyHost.h"

#include <windows.h>

#include "service/keys/ForegroundClassifier.h"
#include "service/keys/KeySender.h"
#include "service/MonitorWindow.h"
#include "service/display/MonitorSpans.h"
#include "service/keys/OsdText.h"
#include "service/keys/ProcessLauncher.h"
#include "service/ServiceGlobals.h"
#include "service/link/SettingsApplication.h"
#include "service/device/Tablet.h"
#include "service/keys/core/KeyDispatcher.h"
#include "shared/core/ServiceMessages.h"
#include "shared/win/ProgramFolder.h"
#include "shared/win/WideText.h"

namespace corv {

TabletKeyHost::TabletKeyHost(CTablet& tablet)
    : TabletKeyHost(tablet.m_Profiles, tablet.m_ProfileLock, tablet.m_ApplicationCode, tablet.m_Pen) {
  m_Tablet = &tablet;
}

TabletKeyHost::TabletKeyHost(ProfileList& profiles, std::mutex& profileLock, const int32_t& applicationCode,
                             PenState& pen)
    : m_Profiles(profiles), m_ProfileLock(profileLock), m_ApplicationCode(applicationCode), m_Pen(pen) {}

InputSink& TabletKeyHost::Input() { return SystemInput(); }
const KeyLayout& TabletKeyHost::Layout() const { return SystemLayout(); }

int32_t TabletKeyHost::FineModeOn() const { return Globals().FineModeOn.load(); }
void TabletKeyHost::SetFineModeOn(int32_t on) { Globals().FineModeOn = on; }

void TabletKeyHost::PostToSettings(uint32_t code, int64_t lParam) {
  PostServiceMessage(code, static_cast<LPARAM>(lParam));
}

void TabletKeyHost::SendOsdText(const std::u16string& text) {
  if (Globals().OsdTextEnabled) corv::SendOsdText(text);
}

void TabletKeyHost::RunProgram(const std::u16string& path) {
  if (Globals().ServiceIsAdmin) {
    OpenAsDesktopUser(path);
  } else {
    Launcher().Open(path, u"");
  }
}

void TabletKeyHost::OpenSettingsApplication() {
  if (FindSettingsWindow()) {
    PostServiceMessage(ShowSettingsWindow, 0);
    return;
  }
  const std::wstring folder = ProgramFolder();
  if (folder.empty()) return;
  Launcher().Open(FromWide(folder) + u"\\Lantrel.exe", u"");
  Sleep(200);
  PostServiceMessage(ShowSettingsWindow, 0);  // only when its window has appeared
}

void TabletKeyHost::NextMonitor() {
  MonitorSpan first[10];
  MonitorSpan second[10];
  const uint32_t count = CopyMonitorSpans(first, second);
  POINT cursor = {};
  MonitorSpan target;
  if (m_Tablet != nullptr && GetCursorPos(&cursor) && FindNextMonitor(cursor.x, cursor.y, first, second, count, &target)) {
    // The window thread changes the mapping, publishes it and tells Lantrel.
    if (RequestMonitorSwitch(m_Tablet->m_Handle, target.MonitorId)) return;
  }
  uint32_t current = 0;
  if (m_Tablet != nullptr) {
    if (std::shared_ptr<const TabletSnapshot> state = m_Tablet->State()) current = state->Settings.m_MonitorId;
  }
  PostServiceMessage(MonitorSwitched, static_cast<LPARAM>(current));
}

void TabletKeyHost::NextDialFunction() {
  std::u16string text;
  // The lock is released inside; the text is a copy.
  if (corv::NextDialFunction(m_Profiles, m_ProfileLock, ForegroundProcessPath(), m_Pen.DialSelect, &text)) {
    SendOsdText(text);
  }
}

std::u16string TabletKeyHost::ForegroundProcessPath() { return corv::ForegroundProcessPath(); }

}  // namespace corv
