/*
 * Checks how a Windows language id is turned into a language file name and then into a full path
 * in a fixed buffer, with English.ini for ids that have no match, and which start argument asks
 * for a hidden start.
 */
#include "settings/core/LanguageTable.h"

#include <gtest/gtest.h>

#include <string>

using namespace corv;

TEST(LanguageTable, EachLanguageIdTakesItsFile) {
  // An id holds the primary language in its low 10 bits and the sub-language above them: 5 * 1024
  // + 7 = 5127 is still German, while 6 * 1024 + 7 = 6151 falls back to English.
  const struct {
    uint16_t id;
    std::u16string file;
  } cases[] = {
      {2052, u"Chinesesimplified.ini"}, {1028, u"ChineseTranditional.ini"},
      {5124, u"ChineseTranditional.ini"}, {1033, u"English.ini"},
      {2057, u"English.ini"}, {13321, u"English.ini"},
      {1030, u"English.ini"},  // Danish: not in the table
      {1041, u"Japanese.ini"}, {1031, u"German.ini"}, {5127, u"German.ini"},
      {6151, u"English.ini"},  // German, sub-language 6
      {1036, u"French.ini"}, {6156, u"French.ini"}, {7180, u"English.ini"},
      {1042, u"Korean.ini"}, {1049, u"Russian.ini"}, {1034, u"Spanish.ini"},
      {20490, u"Spanish.ini"}, {21514, u"English.ini"}, {3082, u"Spanish.ini"},
      {1040, u"Italian.ini"}, {2064, u"Italian.ini"}, {0, u"English.ini"},
      {0xFFFF, u"English.ini"},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageFileName(c.id), c.file) << c.id;
}

TEST(LanguageTable, PathIsFolderLanguageAndFile) {
  char16_t path[kMaxPathUnits];
  ASSERT_TRUE(FormatLanguageFilePath(u"C:\\Program Files\\Ostvale", 1031, path));
  EXPECT_EQ(std::u16string(path), u"C:\\Program Files\\Ostvale\\language\\German.ini");
}

TEST(LanguageTable, PathThatDoesNotFitIsLeftEmpty) {
  char16_t path[kMaxPathUnits];
  // "\language\English.ini" is 21 units: 238 + 21 = 259 fits with the terminator.
  std::u16string folder(238, u'a');
  ASSERT_TRUE(FormatLanguageFilePath(folder, 1033, path));
  EXPECT_EQ(std::u16string(path).size(), 259u);
  // One unit more makes 260 and leaves no room for the terminator.
  folder.push_back(u'a');
  EXPECT_FALSE(FormatLanguageFilePath(folder, 1033, path));
  // The buffer still held the path of the successful call, so a zero here shows that the failing
  // call emptied it.
  EXPECT_EQ(path[0], 0);
}

#include "settings/core/StartArguments.h"

// The whole argument is compared: case, surrounding spaces and extra letters each count as a
// difference.
TEST(StartArguments, OnlyTheExactWordStartsHidden) {
  EXPECT_TRUE(IsHiddenStart(u"-hide"));
  for (const char16_t* other : {u"-HIDE", u"-hide ", u" -hide", u"-show", u"", u"-hidden"})
    EXPECT_FALSE(IsHiddenStart(other));
}
