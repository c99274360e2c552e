// Hostile key-stroke texts through both players: every key a dial detent
// presses comes up again, and a press with its release, followed by the
// tracker's clean-up, leaves no key down.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "service/keys/core/KeyPressTracker.h"
#include "service/keys/core/KeyStrokePlayer.h"
#include "shared/core/KeyFunction.h"
#include "tests/fuzz/FuzzInputLimit.h"
#include "tests/service/keys/UsLayout.h"

namespace {

class BalanceSink : public corv::InputSink {
 public:
  void Key(uint16_t virtualKey, uint16_t mode) override {
    if (mode > 3) std::abort();
    // A key is down or up, as the system sees it: a second down of a key
    // already down needs no second up.
    m_Down[virtualKey] = corv::IsKeyDownMode(mode) ? 1 : 0;
  }
  void Button(corv::MouseButton, bool) override {}
  void Wheel(int32_t) override {}
  bool NoneDown() const {
    for (const auto& entry : m_Down) {
      if (entry.second > 0) return false;
    }
    return true;
  }

 private:
  std::map<uint16_t, int> m_Down;
};

}  // namespace

// The application code and the longest key-stroke text a key function holds.
CORV_FUZZ_MAX_LEN(1 + corv::kKeyStrokeUnits * sizeof(char16_t))

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int32_t application = data[0] % 33;
  std::u16string text;
  for (size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

  corv::test::UsLayout layout;
  for (int32_t direction = 0; direction < 2; ++direction) {
    BalanceSink dial;
    corv::PlayDialKeyStroke(text, direction, layout, dial);
    if (!dial.NoneDown()) std::abort();
  }

  BalanceSink keys;
  corv::KeyPressTracker tracker;
  corv::KeyPressTracker::Sink tracked(tracker, keys);
  corv::PlayKeyStroke(text, true, application, layout, tracked);
  corv::PlayKeyStroke(text, false, application, layout, tracked);
  tracker.ReleaseAll(keys);
  if (!keys.NoneDown()) std::abort();
  return 0;
}
