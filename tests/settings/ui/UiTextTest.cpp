#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "settings/core/UiTextCatalog.h"
#include "settings/ui/UiText.h"
#include "shared/win/WideText.h"

using namespace corv;
using namespace corv::ui;

namespace {

// Writes a UTF-16LE language file with a byte-order mark.
std::wstring WriteLanguageFolder(const std::wstring& folder, const std::wstring& body) {
  CreateDirectoryW(folder.c_str(), nullptr);
  CreateDirectoryW((folder + L"\\language").c_str(), nullptr);
  const std::wstring path = folder + L"\\language\\German.ini";
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, "\xFF\xFE", 2, &written, nullptr);
  WriteFile(file, body.data(), static_cast<DWORD>(body.size() * 2), &written, nullptr);
  CloseHandle(file);
  return path;
}

std::wstring TempFolder(const wchar_t* name) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  return std::wstring(temp) + name;
}

class UiTextTest : public testing::Test {
 protected:
  void TearDown() override { ChooseLanguageFile(AppFolder(), 1033); }
};

}  // namespace

TEST_F(UiTextTest, LanguageFileFollowsTheUiLanguage) {
  ChooseLanguageFile(L"C:\\Lantrel", 2052);
  EXPECT_STREQ(LanguageFile(), L"C:\\Lantrel\\language\\Chinesesimplified.ini");
  ChooseLanguageFile(L"C:\\Lantrel", 1030);
  EXPECT_STREQ(LanguageFile(), L"C:\\Lantrel\\language\\English.ini");
}

TEST_F(UiTextTest, LookupGivesTheTextOrEmpty) {
  const std::wstring folder = TempFolder(L"corv-uitext");
  const std::wstring longValue(120, L'x');
  WriteLanguageFolder(folder, L"[main_window]\r\nok=Gut\r\nlong=" + longValue + L"\r\n[MENU]\r\nexit=Beenden\r\n");
  ChooseLanguageFile(folder, 1031);
  EXPECT_EQ(LoadUiText(L"main_window", L"ok"), L"Gut");
  EXPECT_EQ(LoadUiText(L"MENU", L"exit"), L"Beenden");
  EXPECT_EQ(LoadUiText(L"main_window", L"missing"), L"");
  EXPECT_EQ(LoadUiText(L"no_such_section", L"ok"), L"");
  EXPECT_EQ(LoadUiText(L"main_window", L"long"), std::wstring(99, L'x'));

  ChooseLanguageFile(TempFolder(L"corv-no-such-folder"), 1031);
  EXPECT_EQ(LoadUiText(L"main_window", L"ok"), L"");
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
      GetPrivateProfileStringW(Wide(key.section), Wide(key.key), L"\x1", text, kUiTextUnits, path.c_str());
      if (text[0] == L'\x1' || text[0] == 0) {
        ++missing;
        ADD_FAILURE() << "missing key in one language file";
      }
    }
    EXPECT_EQ(missing, 0);
  }
}

TEST_F(UiTextTest, TranslationsDifferFromEnglish) {
  ChooseLanguageFile(AppFolder(), 1031);
  EXPECT_EQ(LoadUiText(L"MENU", L"exit"), L"Beenden");
  ChooseLanguageFile(AppFolder(), 2052);
  EXPECT_EQ(LoadUiText(L"MENU", L"exit"), L"\u9000\u51FA");
}
