/*
 * Checks how interface texts are read from the INI language files: which file a language id
 * selects, what a lookup returns for odd or missing entries, and whether the program's own
 * language files are complete and drawable. The lookup tests write a small file under the temp
 * folder, select it with ChooseLanguageFile and read it through LoadUiText. That selection is
 * shared state and LoadUiText takes no path, so a file must be chosen before any lookup. The
 * completeness and glyph tests bypass it and read each file with the Windows profile functions.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "settings/core/UiTextCatalog.h"
#include "settings/ui/FontFace.h"
#include "settings/ui/UiText.h"
#include "shared/win/WideText.h"

using namespace corv;
using namespace corv::ui;

namespace {

// Writes a UTF-16LE language file with a byte-order mark.
std::wstring WriteLanguageFolder(const std::wstring& folder, const std::wstring& body) {
  // Creates one level per call, so the parent comes first. A folder left by an earlier run makes
  // the call fail harmlessly.
  CreateDirectoryW(folder.c_str(), nullptr);
  CreateDirectoryW((folder + L"\\language").c_str(), nullptr);
  const std::wstring path = folder + L"\\language\\German.ini";
  // CREATE_ALWAYS empties an existing file, so a shorter second body leaves no tail of the first.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  // Without this mark the profile functions would read the file as ANSI text. The length 2 leaves
  // out the literal's terminating null.
  WriteFile(file, "\xFF\xFE", 2, &written, nullptr);
  WriteFile(file, body.data(), static_cast<DWORD>(body.size() * 2), &written, nullptr);
  CloseHandle(file);
  return path;
}

std::wstring TempFolder(const wchar_t* name) {
  // GetTempPathW ends its result with a backslash, so the name can follow directly.
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  return std::wstring(temp) + name;
}

class UiTextTest : public testing::Test {
 protected:
  // The choice outlives a test, so it goes back to US English (1033) for the next one.
  void TearDown() override { ChooseLanguageFile(AppFolder(), 1033); }
};

}  // namespace

TEST_F(UiTextTest, LanguageFileFollowsTheUiLanguage) {
  ChooseLanguageFile(L"C:\\Lantrel", 2052);
  EXPECT_STREQ(LanguageFile(), L"C:\\Lantrel\\language\\Chinesesimplified.ini");
  // Danish (1030) has no language file, so the choice falls back to English.
  ChooseLanguageFile(L"C:\\Lantrel", 1030);
  EXPECT_STREQ(LanguageFile(), L"C:\\Lantrel\\language\\English.ini");
}

TEST_F(UiTextTest, LookupGivesTheTextOrEmpty) {
  const std::wstring folder = TempFolder(L"corv-uitext");
  const std::wstring longValue(120, L'x');
  WriteLanguageFolder(folder, L"[main_window]\r\nok=Gut\r\nlong=" + longValue + L"\r\n[MENU]\r\nexit=Beenden\r\n");
  // 1031 is German, which is why the helper names its file German.ini.
  ChooseLanguageFile(folder, 1031);
  EXPECT_EQ(LoadUiText(L"main_window", L"ok"), L"Gut");
  EXPECT_EQ(LoadUiText(L"MENU", L"exit"), L"Beenden");
  EXPECT_EQ(LoadUiText(L"main_window", L"missing"), L"");
  EXPECT_EQ(LoadUiText(L"no_such_section", L"ok"), L"");
  // 120 units were written; a lookup returns the first 99.
  EXPECT_EQ(LoadUiText(L"main_window", L"long"), std::wstring(99, L'x'));

  ChooseLanguageFile(TempFolder(L"corv-no-such-folder"), 1031);
  EXPECT_EQ(LoadUiText(L"main_window", L"ok"), L"");
}

// Texts are read a section at a time and kept; each still reads as the
// system's own lookup of that key reads it, and choosing the file again reads
// it again.
TEST_F(UiTextTest, KeptSectionsReadAsTheSystemLookupDoes) {
  const std::wstring folder = TempFolder(L"corv-uitext-sections");
  const std::wstring path = WriteLanguageFolder(
      folder,
      L"; a comment\r\n[main_window]\r\n  padded  =  Gut  \r\nquoted=\"Gut\"\r\nhalf=\"Gut\r\n"
      L"single='Gut'\r\nempty=\r\nEquals=a=b\r\ntwice=first\r\ntwice=second\r\nnovalue\r\n"
      L"[MENU]\r\nexit=Beenden\r\n[main_window]\r\nlater=spaeter\r\n");
  ChooseLanguageFile(folder, 1031);
  // Some names differ from the file in case only, such as equals for Equals, since the system
  // lookup ignores case.
  const struct {
    const wchar_t* section;
    const wchar_t* key;
  } keys[] = {{L"main_window", L"padded"}, {L"main_window", L"quoted"}, {L"main_window", L"half"},
              {L"main_window", L"single"}, {L"main_window", L"empty"},  {L"main_window", L"equals"},
              {L"MAIN_WINDOW", L"twice"},  {L"main_window", L"novalue"}, {L"main_window", L"later"},
              {L"menu", L"EXIT"},          {L"MENU", L"missing"}};
  for (const auto& k : keys) {
    wchar_t expected[kUiTextUnits] = {};
    GetPrivateProfileStringW(k.section, k.key, L"", expected, kUiTextUnits, path.c_str());
    EXPECT_EQ(LoadUiText(k.section, k.key), expected) << k.section << "/" << k.key;
  }
  // If the file could not be read, both sides above would be empty and agree; this fixed value
  // rules that out.
  EXPECT_EQ(LoadUiText(L"main_window", L"padded"), L"Gut");

  WriteLanguageFolder(folder, L"[main_window]\r\npadded=Neu\r\n");
  // Same folder and language as before, so a section still kept from the first file would give
  // Gut.
  ChooseLanguageFile(folder, 1031);
  EXPECT_EQ(LoadUiText(L"main_window", L"padded"), L"Neu");
}

TEST_F(UiTextTest, EveryLanguageFileHoldsEveryKeyTheProgramReads) {
  const wchar_t* files[] = {L"English", L"Chinesesimplified", L"ChineseTranditional", L"Japanese",
                            L"German", L"French", L"Korean", L"Russian", L"Spanish", L"Italian"};
  for (const wchar_t* name : files) {
    const std::wstring path = AppFolder() + L"\\language\\" + name + L".ini";
    ASSERT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << "missing file";
    int missing = 0;
    for (const UiTextKey& key : AllUiTextKeys()) {
      wchar_t text[kUiTextUnits] = {};
      // The default \x1 marks an absent key, while an empty value gives a null first character;
      // both count as missing.
      GetPrivateProfileStringW(Wide(key.section), Wide(key.key), L"\x1", text, kUiTextUnits, path.c_str());
      if (text[0] == L'\x1' || text[0] == 0) {
        ++missing;
        ADD_FAILURE() << "missing key in one language file";
      }
    }
    EXPECT_EQ(missing, 0);
  }
}

// Each text of a language file, as "section/key" and the text.
std::vector<std::pair<std::wstring, std::wstring>> AllTexts(const std::wstring& path) {
  std::vector<std::pair<std::wstring, std::wstring>> texts;
  std::vector<wchar_t> sections(65536);
  GetPrivateProfileSectionNamesW(sections.data(), static_cast<DWORD>(sections.size()), path.c_str());
  // The names lie one after another, each ending in a null, and an empty one ends the list: MENU
  // advances by 5.
  for (const wchar_t* section = sections.data(); *section; section += wcslen(section) + 1) {
    std::vector<wchar_t> lines(65536);
    GetPrivateProfileSectionW(section, lines.data(), static_cast<DWORD>(lines.size()), path.c_str());
    for (const wchar_t* line = lines.data(); *line; line += wcslen(line) + 1) {
      const std::wstring entry = line;
      // Splits at the first equals sign, so a=b=c gives key a and text b=c.
      const size_t equals = entry.find(L'=');
      if (equals == std::wstring::npos) continue;
      texts.emplace_back(std::wstring(section) + L"/" + entry.substr(0, equals), entry.substr(equals + 1));
    }
  }
  return texts;
}

// What the controls of every window draw their texts with (the dialogs'
// control font and the skinned controls' face) has a glyph for every
// character of every language: no text shows as boxes.
TEST_F(UiTextTest, EveryTextOfEveryLanguageHasItsGlyphsInTheUiFace) {
  const std::wstring face = InstalledFaceFor(kUiFaceName);
  const wchar_t* files[] = {L"English", L"Chinesesimplified", L"ChineseTranditional", L"Japanese",
                            L"German", L"French", L"Korean", L"Russian", L"Spanish", L"Italian"};
  for (const wchar_t* name : files) {
    const std::vector<std::pair<std::wstring, std::wstring>> texts =
        AllTexts(AppFolder() + L"\\language\\" + name + L".ini");
    // An unreadable file would give no texts, and the loop below would then pass without checking
    // anything.
    EXPECT_GT(texts.size(), 100u) << name;
    for (const auto& [key, text] : texts)
      EXPECT_TRUE(FaceHasGlyphs(face.c_str(), text)) << name << " " << key << ": " << text;
  }
}

// A file filled with English copies would pass the completeness test; these fixed words would not
// match it.
TEST_F(UiTextTest, TranslationsDifferFromEnglish) {
  ChooseLanguageFile(AppFolder(), 1031);
  EXPECT_EQ(LoadUiText(L"MENU", L"exit"), L"Beenden");
  ChooseLanguageFile(AppFolder(), 2052);
  EXPECT_EQ(LoadUiText(L"MENU", L"exit"), L"\u9000\u51FA");
}
