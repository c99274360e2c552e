// The message bar against real windows, timers and WM_COPYDATA.
#include <gtest/gtest.h>

#include <string>

#include "settings/app/MsgDisplay.h"
#include "tests/settings/app/MessagePump.h"
#include "tests/xml/TempFolder.h"

namespace corv {
namespace {

using test::PumpMessagesFor;

// A UTF-16LE INI file with byte-order mark, as the language files are.
bool WriteLanguageFile(const std::wstring& path, const std::wstring& text) {
  // The literal is the two bytes FF FE. The text follows as raw wchar_t units, which are UTF-16LE
  // on Windows, and no terminating NUL is written.
  std::string bytes = "\xFF\xFE";
  bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
  return test::WriteFileBytes(path, bytes);
}

// SendMessageW returns only after the bar has handled the message, so the data need live no longer
// than this call and the tests can look at the result straight away. The byte count goes out as
// given, which lets a test send a length that ends inside a character.
LRESULT SendText(HWND bar, const void* data, DWORD bytes) {
  COPYDATASTRUCT copy{};
  copy.dwData = 0;
  copy.cbData = bytes;
  copy.lpData = const_cast<void*>(data);
  return SendMessageW(bar, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
}

// Counts the terminating NUL as well: "penmode" goes out as 8 units, 16 bytes, and an empty text
// still as 2 bytes.
LRESULT SendText(HWND bar, const std::wstring& text) {
  return SendText(bar, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

std::wstring WindowText(HWND hwnd) {
  wchar_t text[256] = {};
  GetWindowTextW(hwnd, text, 256);
  return text;
}

// The folder is declared before the bar, so the bar is destroyed first and its language file is
// still there for as long as the bar lives. A failed ASSERT in SetUp keeps the test body from
// running.
class MsgDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteLanguageFile(folder.File(L"English.ini"),
                                  L"[MENU]\r\nerasemode=Eraser\r\npenmode=Pen\r\n"));
    ASSERT_TRUE(bar.CreateBar());
    // As the main window sets it up.
    bar.SetTextFont(L"Arial", 25);
    bar.SetFillColor(0xFFFFFF00);
    bar.SetLanguageFile(folder.File(L"English.ini"));
    bar.Render();
    bar.Hide();
  }

  test::TempFolder folder;
  CMsgDisplay bar;
};

TEST_F(MsgDisplayTest, LiesHiddenAlongTheBottomOfTheWorkAreaUntilATextComes) {
  // FindWindowW looks for a top-level window by class name, so this also shows that the bar is
  // registered under that class.
  EXPECT_EQ(FindWindowW(L"MsgDisplay", nullptr), bar.Handle());
  EXPECT_FALSE(IsWindowVisible(bar.Handle()));
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT rect{};
  GetWindowRect(bar.Handle(), &rect);
  EXPECT_EQ(rect.left, work.left);
  EXPECT_EQ(rect.right, work.right);
  EXPECT_EQ(rect.bottom, work.bottom);
  EXPECT_EQ(rect.bottom - rect.top, 40);
  const LONG_PTR exStyle = GetWindowLongPtrW(bar.Handle(), GWL_EXSTYLE);
  EXPECT_TRUE(exStyle & WS_EX_LAYERED);
  EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
  EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
}

TEST_F(MsgDisplayTest, TextsAreTranslatedThroughTheMenuSection) {
  // A text that is a key in the MENU section is replaced by its value; one without an entry, such
  // as "dialmode 2", is shown as sent. The last case sends 150 units, of which 99 are kept.
  const struct {
    std::wstring sent;
    std::wstring shown;
  } cases[] = {{L"erasemode", L"Eraser"}, {L"penmode", L"Pen"}, {L"dialmode 2", L"dialmode 2"},
               {L"", L""}, {std::wstring(150, L'x'), std::wstring(99, L'x')}};
  for (const auto& c : cases) {
    EXPECT_EQ(SendText(bar.Handle(), c.sent), 0);
    EXPECT_EQ(bar.Text(), c.shown);
    EXPECT_EQ(WindowText(bar.Handle()), c.shown.substr(0, 255));
    // An empty text still shows (an empty bar) for the whole duration.
    EXPECT_TRUE(IsWindowVisible(bar.Handle()));
    EXPECT_TRUE(bar.IsShowing());
  }
}

TEST_F(MsgDisplayTest, TextWithoutNulIsCutAtTheBytesThatCame) {
  const wchar_t units[] = {L'p', L'e', L'n', L'm', L'o', L'd', L'e', L'X', L'Y'};
  // 7 * 2 + 1 = 15 bytes hold the seven units of "penmode" and half of the X. The half unit is
  // dropped, so the key still matches and gives "Pen".
  SendText(bar.Handle(), units, 7 * sizeof(wchar_t) + 1);  // odd byte count too
  EXPECT_EQ(bar.Text(), L"Pen");
  SendText(bar.Handle(), nullptr, 0);
  EXPECT_EQ(bar.Text(), L"");
}

TEST_F(MsgDisplayTest, EachTextKeepsTheBarUpForOneSecondAfterIt) {
  SendText(bar.Handle(), L"penmode");
  // The second text comes at 500 ms. At 1200 ms the first text's second is over, so the bar is
  // still up only if the second text restarted the time; at 1700 ms that has run out too.
  PumpMessagesFor(500);
  SendText(bar.Handle(), L"erasemode");
  EXPECT_EQ(bar.Text(), L"Eraser");
  PumpMessagesFor(700);  // 1200 ms after the first text
  EXPECT_TRUE(IsWindowVisible(bar.Handle()));
  PumpMessagesFor(500);  // 1200 ms after the second
  EXPECT_FALSE(IsWindowVisible(bar.Handle()));
  EXPECT_FALSE(bar.IsShowing());

  // The first text after a hide gets its own full duration.
  SendText(bar.Handle(), L"penmode");
  PumpMessagesFor(1300);
  EXPECT_FALSE(IsWindowVisible(bar.Handle()));
}

TEST_F(MsgDisplayTest, ShowingATextLeavesTheForegroundWindowInFront) {
  HWND front = CreateWindowExW(0, L"STATIC", L"drawing program", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               100, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(front, nullptr);
  SetForegroundWindow(front);
  // Focus belongs to a thread, and this thread owns both windows, so the GetFocus check below
  // would notice the bar taking it.
  SetFocus(front);
  PumpMessagesFor(100);
  ASSERT_EQ(GetForegroundWindow(), front);
  SendText(bar.Handle(), L"erasemode");
  PumpMessagesFor(100);
  EXPECT_TRUE(IsWindowVisible(bar.Handle()));
  EXPECT_EQ(GetForegroundWindow(), front);
  EXPECT_EQ(GetFocus(), front);
  DestroyWindow(front);
}

// Uses no fixture, so the bar has neither a language file nor a fill colour set and must show the
// key itself in its default colour.
TEST(MsgDisplayFontTest, UnknownFaceStillDrawsAndABarWithoutLanguageFileShowsTheText) {
  CMsgDisplay bar;
  ASSERT_TRUE(bar.CreateBar());
  bar.SetTextFont(L"No Such Face 123", 25);
  const std::wstring text = L"erasemode";
  SendText(bar.Handle(), text);
  EXPECT_EQ(bar.Text(), L"erasemode");
  // The text was drawn: the layered bar is not fully transparent in the middle.
  PumpMessagesFor(50);
  // Reads the pixels from the screen, where the layered bar ends up after composition.
  HDC screen = GetDC(nullptr);
  RECT rect{};
  GetWindowRect(bar.Handle(), &rect);
  bool drawn = false;
  // Searches a band 120 pixels wide around the bar's middle, over its full height, and stops at
  // the first match. Only a pixel of exactly this yellow counts, so a blended edge of a letter
  // does not.
  for (int x = rect.left + (rect.right - rect.left) / 2 - 60; x < rect.left + (rect.right - rect.left) / 2 + 60 && !drawn; ++x) {
    for (int y = rect.top; y < rect.bottom && !drawn; ++y) {
      const COLORREF pixel = GetPixel(screen, x, y);
      drawn = pixel == RGB(255, 255, 0);
    }
  }
  ReleaseDC(nullptr, screen);
  EXPECT_TRUE(drawn);
}

}  // namespace
}  // namespace corv
