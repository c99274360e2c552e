// Turns a tablet's control events into key-function runs: picks the record
// from the right profile under the tablet's profile lock, runs a copy of it
// after the lock is released, and keeps the record chosen at a press for its
// release, so a press and its release always belong together. It also knows
// every key and button its key functions still hold down.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "service/keys/core/ApplicationProfile.h"
#include "service/keys/core/KeyFunctionHost.h"
#include "service/keys/core/KeyPressTracker.h"

namespace corv {

class KeyDispatcher {
 public:
  // One control event. index: the control's record in its list (pen button,
  // express key, soft key or touch key), or for a dial the dial number, whose
  // record is the one of the dial's current mode. argument as for
  // ExecuteFunction. Pen buttons always use profile 0, the other controls the
  // profile of the foreground process.
  void Dispatch(ProfileList& profiles, std::mutex& profileLock, KeyCategory category, uint32_t index,
                int32_t argument, KeyFunctionHost& host);

  // Everything the key functions still hold down, each key and button once
  // (keys last pressed first, buttons as ButtonBit bits), and forgets the
  // held presses: the caller lets go of them.
  struct HeldInput {
    std::vector<KeyPressTracker::DownKey> Keys;
    uint8_t Buttons = 0;
  };
  HeldInput TakeHeldInput();

 private:
  struct HeldPress {
    KeyCategory Category;
    uint32_t Index;
    bool HasRecord;
    KeyFunction Record;
    KeyPressTracker Keys;
  };
  HeldPress* FindHeld(KeyCategory category, uint32_t index);
  void DropHeld(HeldPress* held);

  std::vector<HeldPress> m_Held;
  // Dial detents have no release of their own, but a dial mode may press on
  // one direction and let go on the other.
  KeyPressTracker m_DialKeys;
};

// Picks a copy of the record for one event under the profile lock. False when
// the tablet has no profiles or the list is too short for the control.
bool ChooseRecord(ProfileList& profiles, std::mutex& profileLock, KeyCategory category, uint32_t index,
                  std::u16string_view foregroundPath, KeyFunction* record);

// Next mode of the dial used last in the foreground profile; the text to show
// is copied out under the lock so it can be sent after it is released.
bool NextDialFunction(ProfileList& profiles, std::mutex& profileLock, std::u16string_view foregroundPath,
                      uint32_t dialSelect, std::u16string* osdText);

}  // namespace corv
