/*
 * Routes a control event to a record and runs it while noting which keys and buttons stay down.
 * Dispatch copies the record out of the profiles under the lock, then runs it unlocked through a
 * TrackedHost. A press leaves an entry in m_Held that its release or the gesture's next event
 * finds again; dial turns share one tracker and leave no entry. The lock guards the profiles
 * alone, so calls on one dispatcher must not overlap.
 */
#include "service/keys/core/KeyDispatcher.h"

#include "service/keys/core/KeyFunctionRunner.h"
#include "service/keys/core/ProfileSelection.h"

namespace corv {
namespace {

// The tablet's host with its input passed through a press's key tracker.
class TrackedHost : public KeyFunctionHost {
 public:
  TrackedHost(KeyFunctionHost& host, KeyPressTracker& tracker) : m_Host(host), m_Sink(tracker, host.Input()) {}
  // The one override that does not forward to the same call: functions send through the recording
  // sink, which passes the input on to the host's own.
  InputSink& Input() override { return m_Sink; }
  const KeyLayout& Layout() const override { return m_Host.Layout(); }
  int32_t ApplicationCode() const override { return m_Host.ApplicationCode(); }
  uint8_t EraserMode() const override { return m_Host.EraserMode(); }
  void SetEraserMode(uint8_t mode) override { m_Host.SetEraserMode(mode); }
  int32_t ToggleFineMode() override { return m_Host.ToggleFineMode(); }
  void PostToSettings(uint32_t code, int64_t lParam) override { m_Host.PostToSettings(code, lParam); }
  void SendOsdText(const std::u16string& text) override { m_Host.SendOsdText(text); }
  void RunProgram(const std::u16string& path) override { m_Host.RunProgram(path); }
  void OpenSettingsApplication() override { m_Host.OpenSettingsApplication(); }
  void NextMonitor() override { m_Host.NextMonitor(); }
  void NextDialFunction() override { m_Host.NextDialFunction(); }
  std::u16string ForegroundProcessPath() override { return m_Host.ForegroundProcessPath(); }

 private:
  KeyFunctionHost& m_Host;
  KeyPressTracker::Sink m_Sink;
};

}  // namespace

bool ChooseRecord(ProfileList& profiles, std::mutex& profileLock, KeyCategory category, uint32_t index,
                  std::u16string_view foregroundPath, KeyFunction* record) {
  std::lock_guard<std::mutex> lock(profileLock);
  // Pen buttons take profile 0 without looking at the path, so for them -1 means an empty profile
  // list.
  const int p = category == KeyCategory::PenButton ? (profiles.empty() ? -1 : 0)
                                                   : SelectProfileIndex(profiles, foregroundPath);
  if (p < 0) return false;
  const ApplicationProfile& profile = profiles[static_cast<size_t>(p)];
  const std::vector<KeyFunction>& list = profile.List(category);
  size_t at = index;
  if (category == KeyCategory::Dial) {
    // DialMode has two entries, so a higher dial number must be turned away before it is used as a
    // subscript.
    if (index > 1) return false;
    // Dial 1 in mode 2 reads record 1 * 4 + 2 = 6. The mask keeps the mode within 0-3, so dial 0
    // cannot reach the records of dial 1.
    at = static_cast<size_t>(index) * 4 + (profile.DialMode[index] & 3);
  }
  if (at >= list.size()) return false;
  *record = list[at];
  return true;
}

bool NextDialFunction(ProfileList& profiles, std::mutex& profileLock, std::u16string_view foregroundPath,
                      uint32_t dialSelect, std::u16string* osdText) {
  std::lock_guard<std::mutex> lock(profileLock);
  const int p = SelectProfileIndex(profiles, foregroundPath);
  if (p < 0) return false;
  return AdvanceDialMode(profiles[static_cast<size_t>(p)], dialSelect, osdText);
}

// The pointer goes stale at the next push_back or erase on m_Held. Dispatch drops an old press
// before adding a new one for the same control, so at most one entry matches.
KeyDispatcher::HeldPress* KeyDispatcher::FindHeld(KeyCategory category, uint32_t index) {
  for (HeldPress& held : m_Held) {
    if (held.Category == category && held.Index == index) return &held;
  }
  return nullptr;
}

void KeyDispatcher::DropHeld(HeldPress* held) {
  m_Held.erase(m_Held.begin() + (held - m_Held.data()));
}

void KeyDispatcher::Dispatch(ProfileList& profiles, std::mutex& profileLock, KeyCategory category, uint32_t index,
                             int32_t argument, KeyFunctionHost& host) {
  // Read before the lock is taken: the lookup asks another process.
  auto choose = [&](KeyFunction* record) {
    const std::u16string path =
        category == KeyCategory::PenButton ? std::u16string() : host.ForegroundProcessPath();
    return ChooseRecord(profiles, profileLock, category, index, path, record);
  };

  // Dials leave before the code below, which would take direction 0 for a release.
  if (category == KeyCategory::Dial) {
    KeyFunction record;
    if (choose(&record)) {
      TrackedHost tracked(host, m_DialKeys);
      ExecuteFunction(record, argument, tracked);
    }
    return;
  }

  HeldPress* held = FindHeld(category, index);
  if (argument != 0) {
    if (held && category == KeyCategory::Touch) {
      // A gesture reports its state byte with every event until it ends
      // with 0: it goes on with the record and the keys of its start.
      if (held->HasRecord) {
        TrackedHost tracked(host, held->Keys);
        ExecuteFunction(held->Record, argument, tracked);
      }
      return;
    }
    if (held) {
      // The release of the last press never came: let go of its keys first.
      held->Keys.ReleaseAll(host.Input());
      DropHeld(held);
    }
    // The entry is added before the lookup and stays even when that fails. The release then finds
    // HasRecord false and does nothing, instead of running a record from whichever profile is in
    // front by then.
    m_Held.push_back(HeldPress{category, index, false, KeyFunction(), KeyPressTracker()});
    HeldPress& press = m_Held.back();
    press.HasRecord = choose(&press.Record);
    if (press.HasRecord) {
      TrackedHost tracked(host, press.Keys);
      ExecuteFunction(press.Record, argument, tracked);
    }
    return;
  }

  if (!held) {
    // A release whose press came before the service knew the control.
    KeyFunction record;
    if (choose(&record)) ExecuteFunction(record, argument, host);
    return;
  }
  if (held->HasRecord) {
    TrackedHost tracked(host, held->Keys);
    ExecuteFunction(held->Record, argument, tracked);
    // The release run can miss keys of the press. A middle click pressed in Krita holds space and
    // the primary button; if another program is in front at the release, the function lets go of
    // the middle button instead, and this call frees the other two.
    held->Keys.ReleaseAll(host.Input());
  }
  DropHeld(held);
}

KeyDispatcher::HeldInput KeyDispatcher::TakeHeldInput() {
  HeldInput held;
  auto take = [&](KeyPressTracker& tracker) {
    const std::vector<KeyPressTracker::DownKey>& keys = tracker.DownKeys();
    for (size_t i = keys.size(); i > 0; --i) {
      const KeyPressTracker::DownKey key = keys[i - 1];
      bool listed = false;
      // Two presses may hold the same key; it is listed once, with the mode noted by the later
      // press.
      for (const KeyPressTracker::DownKey& k : held.Keys) listed = listed || k.VirtualKey == key.VirtualKey;
      if (!listed) held.Keys.push_back(key);
    }
    held.Buttons |= tracker.DownButtons();
    // The dial tracker outlives m_Held.clear(), so without this its keys would be reported again
    // by the next call.
    tracker.Clear();
  };
  // The latest press first, the dial's keys last.
  for (size_t i = m_Held.size(); i > 0; --i) take(m_Held[i - 1].Keys);
  take(m_DialKeys);
  m_Held.clear();
  return held;
}

}  // namespace corv
