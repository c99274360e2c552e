// The key-stroke dialogs record special keys as tokens without acting on
// them, take typed text, add modifiers from their drop-down, and the dial
// dialog splits and joins its two texts at "&".
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "ScriptedDialog.h"
#include "settings/pages/ApplicationSettingDlg.h"
#include "settings/pages/DialKeyboardSettingDlg.h"
#include "settings/pages/KeyboardSettingDlg.h"
#include "settings/ui/skin/CustomComboBox.h"

namespace corv {
namespace {

using test::ScriptedDialog;
using KeyboardDialog = ScriptedDialog<CKeyboardSettingDlg>;
using DialDialog = ScriptedDialog<CDialKeyboardSettingDlg>;

// The drop-down's list chose a command: it arrives at the drop-down as a
// menu command.
void ChooseSpecialKey(HWND dialog, int comboId, UINT command) {
  // Posted, not sent, so the choice queues behind messages that are already waiting and is handled
  // before the script's next step.
  PostMessageW(GetDlgItem(dialog, comboId), WM_COMMAND, command, 0);
}

TEST(KeyboardSettingDlgTest, SpecialKeysBecomeTokensAndDoNotAct) {
  std::wstring shownBeforeOk;
  uint32_t checkedAfterCtrl = 0;
  KeyboardDialog dialog(
      {
          [](KeyboardDialog& d) { SetFocus(d.Item(CKeyboardSettingDlg::kTextEdit)); },
          // Ctrl+Shift+F5: the modifiers alone write nothing.
          [](KeyboardDialog& d) {
            // Key() posts to the focused control, which is why the step before puts the focus in
            // the edit.
            d.Key(VK_CONTROL);
            d.Key(VK_SHIFT);
            d.Key(VK_F5);
          },
          // Alt+Tab, Enter and Escape are recorded; none closes the dialog
          // or moves the focus.
          [](KeyboardDialog& d) {
            // With true the key goes out as WM_SYSKEYDOWN, as it would with Alt held. If Tab moved
            // the focus, the later "a" would land in another control; if Enter or Escape acted,
            // the dialog would end before the remaining steps ran.
            d.Key(VK_MENU, true);
            d.Key(VK_TAB, true);
            d.Key(VK_RETURN);
            d.Key(VK_ESCAPE);
          },
          // An ordinary key types into the edit at the end.
          [](KeyboardDialog&) { PostMessageW(GetFocus(), WM_CHAR, L'a', 0); },
          [](KeyboardDialog& d) { ChooseSpecialKey(d.Handle(), CKeyboardSettingDlg::kSpecialKeys, 32821); },
          [&](KeyboardDialog& d) {
            // Read while the dialog is open, because its controls are gone once RunModal returns.
            // A control of another class gives a null pointer and so 0, which fails the comparison
            // below instead of crashing.
            auto* combo = dynamic_cast<ui::CCustomComboBox*>(
                ui::Window::FromHandle(d.Item(CKeyboardSettingDlg::kSpecialKeys)));
            checkedAfterCtrl = combo ? combo->CheckedCommand() : 0;
            shownBeforeOk = d.ItemText(CKeyboardSettingDlg::kTextEdit);
            d.Click(CKeyboardSettingDlg::kOk);
          },
      },
      u"x");
  EXPECT_EQ(dialog.RunModal(nullptr), IDOK);
  // The starting "x" stays in front and each recorded key is appended: F5, Tab, Enter, Escape, the
  // typed "a", then the token from the drop-down. Ctrl and Shift pressed alone leave no trace.
  EXPECT_EQ(dialog.Text(), u"x{F5}{TAB}{ENTER}{ESC}a{CTRL}");
  EXPECT_EQ(shownBeforeOk, L"x{F5}{TAB}{ENTER}{ESC}a{CTRL}");
  // The checked command is 32823 although 32821 was chosen, so the drop-down does not keep its
  // check on the modifier just added.
  EXPECT_EQ(checkedAfterCtrl, 32823u);
}

TEST(KeyboardSettingDlgTest, DeleteDropsTheLastTokenOrCharacterAndClearEmpties) {
  std::wstring afterDeletes, afterClear;
  KeyboardDialog dialog(
      {
          [](KeyboardDialog& d) { d.Click(CKeyboardSettingDlg::kDelete); },  // {CTRL}a{F5} -> {CTRL}a
          [](KeyboardDialog& d) { d.Click(CKeyboardSettingDlg::kDelete); },  // -> {CTRL}
          [&](KeyboardDialog& d) {
            // The text is read before Clear is posted, and the posted click takes effect after
            // this step has returned.
            afterDeletes = d.ItemText(CKeyboardSettingDlg::kTextEdit);
            d.Click(CKeyboardSettingDlg::kClear);
          },
          [&](KeyboardDialog& d) {
            afterClear = d.ItemText(CKeyboardSettingDlg::kTextEdit);
            d.Click(CKeyboardSettingDlg::kCancel);
          },
      },
      u"{CTRL}a{F5}");
  EXPECT_EQ(dialog.RunModal(nullptr), IDCANCEL);
  EXPECT_EQ(afterDeletes, L"{CTRL}");
  EXPECT_EQ(afterClear, L"");
}

TEST(DialKeyboardSettingDlgTest, SplitsAtTheFirstAmpersandAndRefusesATypedOne) {
  std::wstring counter, clockwise;
  DialDialog dialog(
      {
          [&](DialDialog& d) {
            counter = d.ItemText(CDialKeyboardSettingDlg::kCounterClockwiseEdit);
            clockwise = d.ItemText(CDialKeyboardSettingDlg::kClockwiseEdit);
            SetFocus(d.Item(CDialKeyboardSettingDlg::kClockwiseEdit));
          },
          [](DialDialog& d) {
            // F2 is recorded as a token, while the typed "&" must be dropped: it is the separator,
            // and a second one would blur where the clockwise text begins.
            d.Key(VK_F2);
            PostMessageW(GetFocus(), WM_CHAR, L'&', 0);
          },
          // The last edit used stays the target of the drop-down.
          [](DialDialog& d) { SetFocus(d.Item(CDialKeyboardSettingDlg::kSpecialKeys)); },
          [](DialDialog& d) { ChooseSpecialKey(d.Handle(), CDialKeyboardSettingDlg::kSpecialKeys, 32820); },
          [](DialDialog& d) { d.Click(CDialKeyboardSettingDlg::kOk); },
      },
      u"{LEFT}&{RIGHT}");
  EXPECT_EQ(dialog.RunModal(nullptr), IDOK);
  EXPECT_EQ(counter, L"{LEFT}");
  EXPECT_EQ(clockwise, L"{RIGHT}");
  // The clockwise edit grows from {RIGHT} by {F2} and then by {SHIFT} from the drop-down. The
  // counter-clockwise text is unchanged in front of the "&".
  EXPECT_EQ(dialog.Text(), u"{LEFT}&{RIGHT}{F2}{SHIFT}");
}

TEST(DialKeyboardSettingDlgTest, TextWithoutAmpersandIsClockwiseAndEmptyEditsJoinToAmpersand) {
  std::wstring counter, clockwise;
  DialDialog opened(
      {[&](DialDialog& d) {
        counter = d.ItemText(CDialKeyboardSettingDlg::kCounterClockwiseEdit);
        clockwise = d.ItemText(CDialKeyboardSettingDlg::kClockwiseEdit);
        d.Click(CDialKeyboardSettingDlg::kCancel);
      }},
      u"z");
  EXPECT_EQ(opened.RunModal(nullptr), IDCANCEL);
  EXPECT_EQ(counter, L"");
  EXPECT_EQ(clockwise, L"z");

  DialDialog empty({[](DialDialog& d) { d.Click(CDialKeyboardSettingDlg::kOk); }}, u"");
  EXPECT_EQ(empty.RunModal(nullptr), IDOK);
  // The separator is written even when both edits are empty.
  EXPECT_EQ(empty.Text(), u"&");
}

// Closes the message box that the dialog shows, from inside its loop.
void CALLBACK AnswerMessageBox(HWND, UINT, UINT_PTR timer, DWORD) {
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM) -> BOOL {
        wchar_t className[16] = {};
        GetClassNameW(window, className, 16);
        // Message boxes and ordinary dialogs share the class #32770, so the path edit tells the
        // application dialog apart from the box it opened. Returning FALSE ends the enumeration
        // after the first match.
        if (std::wstring(className) == L"#32770" && IsWindowVisible(window) && GetDlgItem(window, IDOK) &&
            !GetDlgItem(window, CApplicationSettingDlg::kPathEdit)) {
          PostMessageW(window, WM_COMMAND, IDOK, 0);
          return FALSE;
        }
        return TRUE;
      },
      0);
}

TEST(ApplicationSettingDlgTest, KeepsAPathThatFitsTheKeyAndRefusesALongerOne) {
  using AppDialog = ScriptedDialog<CApplicationSettingDlg>;
  const std::wstring fits = L"C:\\" + std::wstring(122, L'p') + L".exe";  // 129 units
  // Both start as the opposite of what is expected, so a step that never runs fails the test.
  bool longTaken = true, fitTaken = false;
  std::wstring shown, initial;
  AppDialog dialog(
      {
          [&](AppDialog& d) {
            initial = d.ItemText(CApplicationSettingDlg::kPathEdit);
            // The refusal opens a message box that blocks TakeChosenPath, so the timer has to be
            // set first; the box's own message loop then runs the callback, every 200 ms until the
            // timer is killed.
            const UINT_PTR timer = SetTimer(nullptr, 0, 200, AnswerMessageBox);
            // The prefix, 122 letters and the extension make 3 + 122 + 4 = 129 units, which still
            // fit. One more letter makes 130.
            longTaken = d.TakeChosenPath(fits + L"x");
            KillTimer(nullptr, timer);
            shown = d.ItemText(CApplicationSettingDlg::kPathEdit);
            fitTaken = d.TakeChosenPath(fits);
          },
          [](AppDialog& d) { d.Click(CApplicationSettingDlg::kOk); },
      },
      u"C:\\old.exe");
  EXPECT_EQ(dialog.RunModal(nullptr), IDOK);
  EXPECT_EQ(initial, L"C:\\old.exe");
  EXPECT_FALSE(longTaken);
  EXPECT_EQ(shown, L"C:\\old.exe");
  EXPECT_TRUE(fitTaken);
  // wchar_t is 16 bits wide on Windows, so the path can be copied unit by unit.
  EXPECT_EQ(dialog.Path(), std::u16string(fits.begin(), fits.end()));
}

}  // namespace
}  // namespace corv
