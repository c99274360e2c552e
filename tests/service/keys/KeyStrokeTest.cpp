// Key-stroke texts: the element scan and the two players, against a US layout.
#include <gtest/gtest.h>

#include "service/keys/core/ApplicationCode.h"
#include "service/keys/core/KeyStrokePlayer.h"
#include "service/keys/core/KeyStrokeText.h"
#include "tests/service/keys/UsLayout.h"

namespace corv {
namespace {

using test::RecordingSink;
using test::UsLayout;

std::string Scan(std::u16string_view text, bool withKeyStrokeOnly) {
  UsLayout layout;
  KeyElement elements[kMaxKeysPerPart];
  const size_t n = ScanKeyElements(text, {0, text.size()}, withKeyStrokeOnly, layout, elements, kMaxKeysPerPart);
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    if (!out.empty()) out += ' ';
    if (elements[i].IsToken) out += '{';
    out += std::to_string(elements[i].VirtualKey);
    if (elements[i].ShiftState) out += "s" + std::to_string(elements[i].ShiftState);
  }
  return out;
}

TEST(KeyStrokeText, ScansTokensAndTypedCharacters) {
  struct Case {
    std::u16string_view Text;
    bool WithKeyStrokeOnly;
    const char* Expected;
  } const cases[] = {
      {u"{CTRL}c", true, "{17 67"},
      {u"{PAGE UP}{PAGE DOWN}{PRINT SCREEN}", true, "{33 {34 {44"},
      {u"{F1}{F9}{F10}{F12}{SCROLL LOCK}{PAUSE BREAK}", true, "{112 {120 {121 {123 {145 {19"},
      {u"{LWIN}{RWIN}{ESC}{BACKSPACE}{ENTER}{TAB}", true, "{91 {92 {27 {8 {13 {9"},
      // An unknown name: the brace is dropped, the rest typed, "}" included.
      {u"{FOO}", true, "70s1 79s1 79s1 221s1"},
      // No closing brace after it: the brace itself is typed.
      {u"{F5", true, "219s1 70s1 53"},
      // Names are case-sensitive.
      {u"{ctrl}", true, "67 84 82 76 221s1"},
      {u"{COMMAND}", true, "{91"},
      {u"{COMMAND}", false, "67s1 79s1 77s1 77s1 65s1 78s1 68s1 221s1"},
      // "+" and "-" are the keypad keys on any layout.
      {u"+-=", true, "107 109 187"},
      // A character the layout cannot type is skipped.
      {u"a\u00e9b", true, "65 66"},
      {u"{}", true, "221s1"},
      {u"{{CTRL}", true, "{17"},  // the outer brace is dropped, the inner one opens the token
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Scan(c.Text, c.WithKeyStrokeOnly), c.Expected) << std::string(c.Text.begin(), c.Text.end());
  }
}

TEST(KeyStrokeText, ClosingBraceBeyondTheRangeStillEndsTheName) {
  UsLayout layout;
  KeyElement elements[8];
  // First part "{a" of "{a&b}": the name "a&b" is no token, so the brace is
  // dropped and only "a" lies in the range.
  const std::u16string_view text = u"{a&b}";
  EXPECT_EQ(ScanKeyElements(text, FirstPart(text), true, layout, elements, 8), 1u);
  EXPECT_EQ(elements[0].VirtualKey, 65);
}

struct PlayCase {
  std::u16string_view Text;
  int32_t Application;
  const char* Press;
  const char* Release;
};

TEST(PlayKeyStroke, PressAndReleaseSequences) {
  const PlayCase cases[] = {
      {u"{CTRL}c", APP_OTHER, "D17 D67", "U17 U67"},
      // A shifted character is typed whole on press.
      {u"A", APP_OTHER, "D16 D65 U65 U16", ""},
      // After a modifier token the shift state is dropped.
      {u"{CTRL}A", APP_OTHER, "D17 D65", "U17 U65"},
      {u"{LEFT}a", APP_OTHER, "XD37 XD65", "XU37 XU65"},
      {u"a{LEFT}", APP_OTHER, "D65 XD37", "U65 XU37"},
      {u"{CTRL}=", APP_OTHER, "D17 D107", "U17 U107"},
      {u"{CTRL}+", APP_SFL_WINDOW, "D17 D187", "U17 U187"},
      {u"{CTRL}-", APP_SFL_ROOT_WINDOW, "D17 D189", "U17 U189"},
      {u"+", APP_SFL_WINDOW, "D107", "U107"},
      {u"ab&cd", APP_OTHER, "D65 D66", "U67 U68"},
      {u"&", APP_OTHER, "", ""},
      {u"", APP_OTHER, "", ""},
      {u"{COMMAND}", APP_OTHER, "D91", "U91"},
      // Later ampersands are characters (Shift+7, typed on press only).
      {u"a&b&c", APP_OTHER, "D65", "U66 U67"},
  };
  UsLayout layout;
  for (const PlayCase& c : cases) {
    RecordingSink sink;
    PlayKeyStroke(c.Text, true, c.Application, layout, sink);
    EXPECT_EQ(sink.Take(), c.Press) << std::string(c.Text.begin(), c.Text.end());
    PlayKeyStroke(c.Text, false, c.Application, layout, sink);
    EXPECT_EQ(sink.Take(), c.Release) << std::string(c.Text.begin(), c.Text.end());
  }
}

TEST(PlayKeyStroke, PartFollowsThePressFlagNotTheHistory) {
  UsLayout layout;
  RecordingSink sink;
  // Two presses in a row (a release was lost): both play the first part.
  PlayKeyStroke(u"a&b", true, APP_OTHER, layout, sink);
  PlayKeyStroke(u"a&b", true, APP_OTHER, layout, sink);
  EXPECT_EQ(sink.Take(), "D65 D65");
  PlayKeyStroke(u"a&b", false, APP_OTHER, layout, sink);
  EXPECT_EQ(sink.Take(), "U66");
}

TEST(PlayDialKeyStroke, DirectionsAndHeldModifiers) {
  struct Case {
    std::u16string_view Text;
    const char* Direction0;
    const char* Direction1;
  } const cases[] = {
      {u"{CTRL}z&{CTRL}y", "D17 D90 U90 U17", "D17 D89 U89 U17"},
      {u"ab", "", "D65 U65 D66 U66"},
      {u"&", "", ""},
      {u"{SHIFT}{CTRL}s&", "D17 D16 D83 U83 U16 U17", ""},
      // A modifier anywhere in the part holds for the whole part.
      {u"a{ALT}", "", "D18 D65 U65 U18"},
      // An arrow makes every key of the part extended, modifiers included.
      {u"{CTRL}{UP}", "", "XD17 XD38 XU38 XU17"},
      {u"{UP}a&{DOWN}", "XD38 XU38 XD65 XU65", "XD40 XU40"},
      // Without a modifier token a shifted character carries its own Shift.
      {u"A", "", "D16 D65 U65 U16"},
      {u"{COMMAND}", "", "D16 D67 U67 U16 D16 D79 U79 U16 D16 D77 U77 U16 D16 D77 U77 U16 D16 D65 U65 U16 D16 D78 U78 U16 "
                         "D16 D68 U68 U16 D16 D221 U221 U16"},
      // No keypad swap on dials.
      {u"{CTRL}=", "", "D17 D187 U187 U17"},
  };
  UsLayout layout;
  for (const Case& c : cases) {
    RecordingSink sink;
    PlayDialKeyStroke(c.Text, 0, layout, sink);
    EXPECT_EQ(sink.Take(), c.Direction0) << std::string(c.Text.begin(), c.Text.end());
    PlayDialKeyStroke(c.Text, 1, layout, sink);
    EXPECT_EQ(sink.Take(), c.Direction1) << std::string(c.Text.begin(), c.Text.end());
  }
}

TEST(PlayDialKeyStroke, PlaysAtMost256Keys) {
  UsLayout layout;
  RecordingSink sink;
  PlayDialKeyStroke(std::u16string(300, u'a'), 1, layout, sink);
  const std::string events = sink.Take();
  EXPECT_EQ(std::count(events.begin(), events.end(), 'D'), 256);
  EXPECT_EQ(std::count(events.begin(), events.end(), 'U'), 256);
}

}  // namespace
}  // namespace corv
