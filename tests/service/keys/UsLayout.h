// Scripted keyboard layouts (US, and US with some characters moved) and an
// input recorder for the key tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "service/keys/core/InputSink.h"
#include "service/keys/core/KeyLayout.h"

namespace corv::test {

class UsLayout : public KeyLayout {
 public:
  int16_t Scan(char16_t c) const override {
    if (c >= u'a' && c <= u'z') return static_cast<int16_t>(c - u'a' + 'A');
    if (c >= u'A' && c <= u'Z') return static_cast<int16_t>(0x100 | c);
    if (c >= u'0' && c <= u'9') return static_cast<int16_t>(c);
    static const char16_t kShiftedDigits[] = u")!@#$%^&*(";
    for (int i = 0; i < 10; ++i) {
      if (c == kShiftedDigits[i]) return static_cast<int16_t>(0x100 | ('0' + i));
    }
    struct Punct {
      char16_t Plain, Shifted;
      uint8_t Key;
    };
    static const Punct kPunct[] = {{u';', u':', 186}, {u'=', u'+', 187}, {u',', u'<', 188}, {u'-', u'_', 189},
                                   {u'.', u'>', 190}, {u'/', u'?', 191}, {u'`', u'~', 192}, {u'[', u'{', 219},
                                   {u'\\', u'|', 220}, {u']', u'}', 221}, {u'\'', u'"', 222}};
    for (const Punct& p : kPunct) {
      if (c == p.Plain) return p.Key;
      if (c == p.Shifted) return static_cast<int16_t>(0x100 | p.Key);
    }
    if (c == u' ') return 32;
    return -1;
  }
};

// The US layout with some characters on other keys, given as the platform's
// lookup answers them (low byte the key, high byte the shift state).
class MovedKeysLayout : public UsLayout {
 public:
  MovedKeysLayout(std::initializer_list<std::pair<char16_t, uint16_t>> moved) : m_Moved(moved) {}
  int16_t Scan(char16_t c) const override {
    for (const auto& [character, scanned] : m_Moved) {
      if (character == c) return static_cast<int16_t>(scanned);
    }
    return UsLayout::Scan(c);
  }

 private:
  std::vector<std::pair<char16_t, uint16_t>> m_Moved;
};

// Records input as text: "D65" key down, "U65" key up, "XD37"/"XU37" with
// the extended flag, "B1+"/"B1-" buttons (0 primary, 1 secondary, 2 middle),
// "W120" wheel.
class RecordingSink : public InputSink {
 public:
  void Key(uint16_t virtualKey, uint16_t mode) override {
    static const char* const kModes[] = {"D", "U", "XD", "XU"};
    Add(std::string(mode < 4 ? kModes[mode] : "?") + std::to_string(virtualKey));
  }
  void Button(MouseButton button, bool down) override {
    Add("B" + std::to_string(static_cast<int>(button)) + (down ? "+" : "-"));
  }
  void Wheel(int32_t delta) override { Add("W" + std::to_string(delta)); }

  std::string Take() {
    std::string out;
    out.swap(m_Events);
    return out;
  }

 private:
  void Add(const std::string& event) {
    if (!m_Events.empty()) m_Events += ' ';
    m_Events += event;
  }
  std::string m_Events;
};

}  // namespace corv::test
