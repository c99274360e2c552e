// What the key-stroke dialogs make of pressed keys and of their buttons.
#include <gtest/gtest.h>

#include <string>

#include "settings/core/KeyStrokeEditing.h"

namespace corv {
namespace {

struct Press {
  KeyMessage message;
  uint16_t virtualKey;
};

// Plays the presses in order through CaptureKey, joining the tokens and counting the swallowed
// messages; the count is handed out only if a pointer is given.
std::u16string Record(std::initializer_list<Press> presses, int* swallowed = nullptr) {
  std::u16string text;
  int count = 0;
  for (const Press& p : presses) {
    const KeyCapture capture = CaptureKey(p.message, p.virtualKey);
    text += capture.token;
    count += capture.swallowed ? 1 : 0;
  }
  if (swallowed) *swallowed = count;
  return text;
}

constexpr KeyMessage D = KeyMessage::Down;
constexpr KeyMessage U = KeyMessage::Up;

TEST(KeyStrokeEditingTest, PressedKeysGiveTheirTokens) {
  struct Case {
    const char* name;
    std::initializer_list<Press> presses;
    std::u16string text;
    int swallowed;
  };
  // A captured key gives its token on the way down, and its release is swallowed without one: F5
  // counts 2 swallowed messages for one token. Modifiers and letters pass through with neither.
  // The Windows key case sends no release, hence 1.
  const Case cases[] = {
      // The modifiers of a chord come from the drop-down; the key itself is recorded.
      {"Ctrl+Shift+F5", {{D, 17}, {D, 16}, {D, 116}, {U, 116}, {U, 16}, {U, 17}}, u"{F5}", 2},
      {"Alt+Tab", {{D, 18}, {D, 9}, {U, 9}, {U, 18}}, u"{TAB}", 2},
      {"lone Ctrl", {{D, 17}, {U, 17}}, u"", 0},
      {"lone Alt", {{D, 18}, {U, 18}}, u"", 0},
      {"Enter", {{D, 13}, {U, 13}}, u"{ENTER}", 2},
      {"Escape", {{D, 27}, {U, 27}}, u"{ESC}", 2},
      {"letter typed", {{D, 'A'}, {U, 'A'}}, u"", 0},
      {"left Windows key", {{D, 91}}, u"{LWIN}", 1},
      {"page up, print screen", {{D, 33}, {D, 44}}, u"{PAGE UP}{PRINT SCREEN}", 2},
      {"other message", {{KeyMessage::Other, 13}}, u"", 0},
  };
  for (const Case& c : cases) {
    int swallowed = 0;
    EXPECT_EQ(Record(c.presses, &swallowed), c.text) << c.name;
    EXPECT_EQ(swallowed, c.swallowed) << c.name;
  }
}

TEST(KeyStrokeEditingTest, ThirtyKeysAreCaptured) {
  int captured = 0;
  // Walks all 256 key values, so a key added or lost anywhere changes the count.
  for (int key = 0; key < 256; ++key)
    captured += CaptureKey(D, static_cast<uint16_t>(key)).token.empty() ? 0 : 1;
  EXPECT_EQ(captured, 30);
  // Keys 112 to 123 are F1 to F12: 112 - 111 = 1 gives {F1}.
  for (int key = 112; key <= 123; ++key) {
    const std::string number = std::to_string(key - 111);
    EXPECT_EQ(CaptureKey(D, static_cast<uint16_t>(key)).token,
              u"{F" + std::u16string(number.begin(), number.end()) + u"}");
  }
}

TEST(KeyStrokeEditingTest, DeleteDropsTheLastCharacterOrToken) {
  // A closing brace at the end removes back to the nearest opening one, so {a{b} loses {b}.
  // Without an opening brace, x} is left unchanged.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"a{F5}", u"a"}, {u"a", u""}, {u"", u""}, {u"{CTRL}{F5}", u"{CTRL}"}, {u"x}", u"x}"}, {u"{a{b}", u"{a"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(DeleteLastKeyElement(text), expected);
}

TEST(KeyStrokeEditingTest, DialTextsSplitAtTheFirstAmpersand) {
  struct Case {
    std::u16string joined, counter, clockwise, rejoined;
  };
  // A text without an ampersand belongs wholly to the clockwise side. Joining writes the ampersand
  // even between empty halves, so z comes back as &z.
  const Case cases[] = {
      {u"{LEFT}&{RIGHT}", u"{LEFT}", u"{RIGHT}", u"{LEFT}&{RIGHT}"},
      {u"z", u"", u"z", u"&z"},
      {u"", u"", u"", u"&"},
      {u"a&b&c", u"a", u"b&c", u"a&b&c"},
      {u"&", u"", u"", u"&"},
  };
  for (const Case& c : cases) {
    const DialKeyStrokeTexts texts = SplitDialKeyStroke(c.joined);
    EXPECT_EQ(texts.counterClockwise, c.counter);
    EXPECT_EQ(texts.clockwise, c.clockwise);
    EXPECT_EQ(JoinDialKeyStroke(texts), c.rejoined);
  }
  // A typed ampersand could shift the point where the joined text is split, so it is refused.
  EXPECT_TRUE(RefusedInDialText(u'&'));
  EXPECT_FALSE(RefusedInDialText(u'a'));
}

}  // namespace
}  // namespace corv
