/*
 * Carries out what the key functions ask for by passing it on to the input sink, the launcher, the
 * settings window or the tablet's owner. Key state is held by reference, so a change of eraser
 * mode lands directly in the field the host was built over. A monitor switch is only requested
 * here, not performed.
 */
#include "service/keys/TabletKeyHost.h"

#include <windows.h>

#include "service/keys/ForegroundClassifier.h"
#include "service/keys/KeySender.h"
#include "service/display/MonitorSpans.h"
#include "service/keys/OsdText.h"
#include "service/keys/ProcessLauncher.h"
#include "service/ServiceGlobals.h"
#include "service/SettingsApplication.h"
#include "service/keys/core/KeyDispatcher.h"
#include "shared/core/ServiceMessages.h"

namespace corv {

// Only references are kept, so the profiles, the lock and the key state must outlive the host.
TabletKeyHost::TabletKeyHost(ProfileList& profiles, std::mutex& profileLock, const int32_t& applicationCode,
                             uint8_t& eraserMode, uint8_t& dialSelect)
    : m_Profiles(profiles),
      m_ProfileLock(profileLock),
      m_ApplicationCode(applicationCode),
      m_EraserMode(eraserMode),
      m_DialSelect(dialSelect) {}

InputSink& TabletKeyHost::Input() { return SystemInput(); }
const KeyLayout& TabletKeyHost::Layout() const { return SystemLayout(); }

// fetch_xor returns the value before the flip, so the second flip yields the new state: from 0 it
// stores 1 and returns 1.
int32_t TabletKeyHost::ToggleFineMode() { return Globals().FineModeOn.fetch_xor(1) ^ 1; }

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
  if (!OpenSettingsApplicationProgram(u"")) return;
  // Gives the new process a moment to create its window; the calling thread stands still
  // meanwhile.
  Sleep(200);
  PostServiceMessage(ShowSettingsWindow, 0);  // only when its window has appeared
}

void TabletKeyHost::NextMonitor() {
  MonitorSpan first[10];
  MonitorSpan second[10];
  const uint32_t count = CopyMonitorSpans(first, second);
  POINT cursor = {};
  MonitorSpan target;
  // SwitchMonitor is tested first because calling an empty std::function throws.
  if (SwitchMonitor && GetCursorPos(&cursor) && FindNextMonitor(cursor.x, cursor.y, first, second, count, &target)) {
    // The window thread changes the mapping, publishes it and tells Lantrel.
    if (SwitchMonitor(target)) return;
  }
  // Reached when no switch was taken on: the message then carries the monitor still mapped, or 0
  // without a callback.
  const uint32_t current = CurrentMonitorId ? CurrentMonitorId() : 0;
  PostServiceMessage(MonitorSwitched, static_cast<LPARAM>(current));
}

void TabletKeyHost::NextDialFunction() {
  std::u16string text;
  // The lock is released inside; the text is a copy.
  if (corv::NextDialFunction(m_Profiles, m_ProfileLock, ForegroundProcessPath(), m_DialSelect, &text)) {
    SendOsdText(text);
  }
}

std::u16string TabletKeyHost::ForegroundProcessPath() { return corv::ForegroundProcessPath(); }

}  // namespace corv
