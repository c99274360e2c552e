/*
 * Checks XmlStorableText with a table of UTF-16 texts and the form each should be stored in.
 * Characters that XML cannot hold disappear, a surrogate without its partner becomes U+FFFD, and
 * everything else passes unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "shared/core/XmlText.h"

namespace corv {
namespace {

std::u16string Units(std::initializer_list<char16_t> units) { return std::u16string(units); }

struct TextCase {
  std::u16string Text;
  std::u16string Stored;
};

TEST(XmlStorableText, LeavesOutWhatXmlCannotHoldAndKeepsTheRest) {
  // In D800 D800 DC00 the first unit has no low surrogate after it and is replaced, while the
  // other two form a pair and stay.
  const TextCase cases[] = {
      {u"{CTRL}z & <b>", u"{CTRL}z & <b>"},
      {u"", u""},
      {Units({u'a', 0xFFFF, u'b'}), u"ab"},
      {Units({u'a', 0xFFFE, u'b'}), u"ab"},
      {Units({0xFFFE, 0xFFFF}), u""},
      {Units({u'a', 0x0001, u'b', 0x001F, u'c', 0x0000, u'd'}), u"abcd"},
      {u"tab\tline\ncr\r", u"tab\tline\ncr\r"},
      {Units({u'a', 0xFFFD, 0xFFFC, 0xE000, 0x0020}), Units({u'a', 0xFFFD, 0xFFFC, 0xE000, 0x0020})},
      {u"\U0001F58A \U0010FFFF", u"\U0001F58A \U0010FFFF"},  // pairs, the last plane's last one too
      {Units({u'a', 0xD800, u'b'}), Units({u'a', 0xFFFD, u'b'})},
      {Units({u'a', 0xDC00, u'b'}), Units({u'a', 0xFFFD, u'b'})},
      {Units({u'a', 0xD800}), Units({u'a', 0xFFFD})},
      {Units({0xDC00, 0xD800, 0xDC00}), Units({0xFFFD, 0xD800, 0xDC00})},  // low first: the pair after it stays
      {Units({0xD800, 0xD800, 0xDC00}), Units({0xFFFD, 0xD800, 0xDC00})},
  };
  for (const TextCase& c : cases) {
    const std::u16string stored = XmlStorableText(c.Text);
    EXPECT_EQ(stored, c.Stored) << "text of " << c.Text.size() << " units, first "
                                << (c.Text.empty() ? 0 : int(c.Text[0]));
  }
}

}  // namespace
}  // namespace corv
