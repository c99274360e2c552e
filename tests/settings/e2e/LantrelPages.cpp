#include "tests/settings/e2e/LantrelPages.h"

#include <utility>

#include "tests/settings/e2e/LantrelProcess.h"
#include "tests/xml/TempFolder.h"

namespace corv::testing {

std::vector<std::wstring> ChooserItems(HWND main) {
  HWND chooser = GetDlgItem(main, kChooser);
  std::vector<std::wstring> items;
  const LRESULT count = SendMessageW(chooser, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t text[128] = {};
    if (SendMessageW(chooser, CB_GETLBTEXTLEN, i, 0) < 127) {
      SendMessageW(chooser, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    }
    items.push_back(text);
  }
  return items;
}

namespace {

BOOL CALLBACK FindMappingPage(HWND child, LPARAM result) {
  if (GetDlgItem(child, 1071) && GetDlgItem(child, 1066)) {
    *reinterpret_cast<HWND*>(result) = child;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

HWND OpenMappingPage(HWND main) {
  PostMessageW(main, WM_COMMAND, MAKEWPARAM(1048, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(main, 1048)));
  HWND page = nullptr;
  WaitUntil([&] {
    EnumChildWindows(main, FindMappingPage, reinterpret_cast<LPARAM>(&page));
    return page && IsWindowVisible(page);
  }, 5000);
  return page && IsWindowVisible(page) ? page : nullptr;
}

SavedFile::SavedFile(std::wstring path) : path_(std::move(path)) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (GetFileAttributesExW(path_.c_str(), GetFileExInfoStandard, &data)) seen_ = data.ftLastWriteTime;
  content_ = test::ReadFileBytes(path_);
}

const std::string& SavedFile::Now() {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path_.c_str(), GetFileExInfoStandard, &data)) return content_;
  if (CompareFileTime(&data.ftLastWriteTime, &seen_) == 0) return content_;
  seen_ = data.ftLastWriteTime;
  content_ = test::ReadFileBytes(path_);
  return content_;
}

std::string SavedValue(const std::string& file, const std::string& element) {
  const std::string open = "<" + element + ">";
  const size_t start = file.find(open);
  if (start == std::string::npos) return {};
  const size_t end = file.find("</" + element + ">", start);
  return end == std::string::npos ? std::string() : file.substr(start + open.size(), end - start - open.size());
}

std::string Hid2UserSettings(int hotkey0Function) {
  const std::string record = "<AppPath></AppPath><KeyStroke></KeyStroke>";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config><QZ_6A1D_0003>"
         "<WindowsInk>0</WindowsInk><ScreenId>0</ScreenId><TabletMonitorNumber>0</TabletMonitorNumber>"
         "<WorkOrientation>0</WorkOrientation><TabletWorkMode>1</TabletWorkMode><MouseRate>4</MouseRate>"
         "<AntiAliasing>0</AntiAliasing>"
         "<PenInfo><PressureLeft>0</PressureLeft><PressureMiddleX>0.5</PressureMiddleX>"
         "<PressureMiddleY>0.5</PressureMiddleY><PressureRight>1</PressureRight></PenInfo>"
         "<ScreenMap><left>0</left><top>0</top><right>1920</right><bottom>1080</bottom></ScreenMap>"
         "<WorkArea><left>0</left><top>0</top><right>32767</right><bottom>20000</bottom></WorkArea>"
         "<AppList><CurrentUseCount>1</CurrentUseCount><AppID0><ApplicationName></ApplicationName>"
         "<ApplicationPath></ApplicationPath></AppID0></AppList>"
         "<AppID0><PenButtonData><PData00><ButtonFunction>1</ButtonFunction>" +
         record + "</PData00><PData01><ButtonFunction>2</ButtonFunction>" + record +
         "</PData01><PData02><ButtonFunction>3</ButtonFunction>" + record +
         "</PData02></PenButtonData>"
         "<HotkeyData><KData00><ButtonFunction>" +
         std::to_string(hotkey0Function) + "</ButtonFunction>" + record +
         "</KData00><KData01><ButtonFunction>0</ButtonFunction>" + record +
         "</KData01><KData02><ButtonFunction>0</ButtonFunction>" + record +
         "</KData02></HotkeyData><SoftkeyData></SoftkeyData><DialData></DialData><TouchData></TouchData>"
         "</AppID0></QZ_6A1D_0003></Config>\n";
}

}  // namespace corv::testing
