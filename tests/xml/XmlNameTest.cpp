#include <gtest/gtest.h>

#include <string>

#include "shared/core/XmlName.h"

namespace corv {
namespace {

struct NameCase {
  std::u16string Name;
  bool Valid;
};

TEST(XmlElementName, AcceptsElementNamesAndRefusesEverythingElse) {
  const NameCase cases[] = {
      {u"PData00", true},
      {u"QZ_6A3B_004D", true},
      {u"_x", true},
      {u"Swipe-Up.2", true},
      {u"\u00e9l\u00e8ve", true},
      {u"\u6ed1\u52a8", true},             // CJK letters
      {u"\U00010400x", true},               // a letter outside the BMP (surrogate pair)
      {u"", false},
      {u"2Finger", false},                  // digit first
      {u"-x", false},
      {u"a b", false},
      {u"a/b", false},                      // would be a path as an expression
      {u"*", false},
      {u"//Secret", false},
      {u"a[1]", false},
      {u"ns:name", false},                  // no namespace prefixes
      {u"x\u00d7y", false},                 // multiplication sign
      {std::u16string(1, u'\xD800') + u"x", false},  // lone high surrogate
      {u"x" + std::u16string(1, u'\xDC00'), false},  // lone low surrogate
      {std::u16string(1, u'a') + std::u16string(1, u'\xD800'), false},
      {std::u16string(255, u'a'), true},
      {std::u16string(256, u'a'), false},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(IsValidXmlElementName(c.Name), c.Valid) << "name of " << c.Name.size() << " units, first " << int(c.Name.empty() ? 0 : c.Name[0]);
  }
}

}  // namespace
}  // namespace corv
