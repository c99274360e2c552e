// The application chooser over a fake process list: one line per program,
// a picked line or a browsed file is what it returns, OK with nothing
// picked returns an all-zero entry.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <map>
#include <string>

#include "settings/pages/ApplicationSettingDlg.h"
#include "settings/pages/keys/SelectApplicationDlg.h"
#include "tests/settings/pages/pen/ScriptedDialog.h"

namespace corv {
namespace {

using Chooser = test::ScriptedDialog<CSelectApplicationDlg>;

// Five ids leave two lines: 0 and 16 have no module here, and 20 has the path of 8 in other case.
class FakeProcesses : public ProcessSource {
 public:
  std::vector<uint32_t> ProcessIds() override { return {8, 0, 12, 16, 20}; }
  std::optional<RunningModule> FirstModule(uint32_t id) override {
    static const std::map<uint32_t, RunningModule> modules = {
        {8, {u"C:\\Apps\\paint.exe", u"paint.exe"}},
        {12, {u"C:\\Apps\\notes.exe", u"notes.exe"}},
        {20, {u"C:\\APPS\\Paint.exe", u"Paint.exe"}},  // a second copy of paint
    };
    auto it = modules.find(id);
    if (it == modules.end()) return std::nullopt;
    return it->second;
  }
};

// The buffer starts zeroed, so a line that does not exist reads as an empty string. A line must
// fit in 128 units with its NUL, since LB_GETTEXT takes no buffer size.
std::wstring Line(HWND dialog, int line) {
  wchar_t text[128] = {};
  SendDlgItemMessageW(dialog, CSelectApplicationDlg::kList, LB_GETTEXT, line, reinterpret_cast<LPARAM>(text));
  return text;
}

// LB_SETCURSEL does not notify the parent, so the LBN_SELCHANGE a user's click would cause is
// posted by hand. Being posted, it is handled only after the calling step has returned to the
// message loop, which is why the tests use the selection in a following step.
void SelectLine(Chooser& d, int line) {
  SendDlgItemMessageW(d.Handle(), CSelectApplicationDlg::kList, LB_SETCURSEL, line, 0);
  PostMessageW(d.Handle(), WM_COMMAND, MAKEWPARAM(CSelectApplicationDlg::kList, LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(d.Item(CSelectApplicationDlg::kList)));
}

TEST(SelectApplicationDlgTest, PickedLineThenBrowsedFileIsWhatItReturns) {
  FakeProcesses processes;
  int lines = 0;
  // The steps write to these by reference while the dialog runs, and the checks follow once
  // RunModal has returned.
  std::wstring first, second, pathAfterPick;
  Chooser dialog(
      {
          [&](Chooser& d) {
            lines = static_cast<int>(SendDlgItemMessageW(d.Handle(), CSelectApplicationDlg::kList, LB_GETCOUNT, 0, 0));
            first = Line(d.Handle(), 0);
            second = Line(d.Handle(), 1);
            SelectLine(d, 1);
          },
          [&](Chooser& d) {
            pathAfterPick = d.ItemText(CSelectApplicationDlg::kPathLine);
            // The browsed file comes after the pick and must replace both fields of the entry.
            d.TakeFile(L"D:\\Tools\\draw.exe");
            d.Click(CSelectApplicationDlg::kOk);
          },
      },
      processes);
  EXPECT_EQ(dialog.RunModal(nullptr), IDOK);
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(first, L"paint.exe");
  EXPECT_EQ(second, L"notes.exe");
  EXPECT_EQ(pathAfterPick, L"C:\\Apps\\notes.exe");
  // The name is the last component of the browsed path.
  EXPECT_EQ(std::u16string(dialog.Chosen().Name), u"draw.exe");
  EXPECT_EQ(std::u16string(dialog.Chosen().FullPath), u"D:\\Tools\\draw.exe");
}

TEST(SelectApplicationDlgTest, PickedLineIsTheCandidateAndCancelEndsWithCancel) {
  FakeProcesses processes;
  Chooser picked({[](Chooser& d) { SelectLine(d, 0); }, [](Chooser& d) { d.Click(CSelectApplicationDlg::kOk); }},
                 processes);
  EXPECT_EQ(picked.RunModal(nullptr), IDOK);
  // The path is spelled as id 8 has it, not as the later copy with id 20.
  EXPECT_EQ(std::u16string(picked.Chosen().FullPath), u"C:\\Apps\\paint.exe");

  Chooser cancelled({[](Chooser& d) { d.Click(CSelectApplicationDlg::kCancel); }}, processes);
  EXPECT_EQ(cancelled.RunModal(nullptr), IDCANCEL);
}

TEST(SelectApplicationDlgTest, OkWithNothingPickedReturnsAnAllZeroEntry) {
  FakeProcesses processes;
  Chooser dialog({[](Chooser& d) { d.Click(CSelectApplicationDlg::kOk); }}, processes);
  EXPECT_EQ(dialog.RunModal(nullptr), IDOK);
  const wire::ApplicationEntry zero{};
  // Comparing bytes rather than strings also catches characters left behind a terminator.
  EXPECT_EQ(std::memcmp(&dialog.Chosen(), &zero, sizeof(zero)), 0);
}

TEST(ApplicationSettingDlgTest, ShowsTheProgramsDisplayNameAndAnEmptyPathShowsNone) {
  wchar_t folder[MAX_PATH] = {};
  // The system directory is asked for at run time, so the path does not depend on where the system
  // is installed.
  GetSystemDirectoryW(folder, MAX_PATH);
  const std::wstring program = std::wstring(folder) + L"\\notepad.exe";
  using RunDialog = test::ScriptedDialog<CApplicationSettingDlg>;
  std::wstring label, emptyLabel;
  RunDialog dialog({[&](RunDialog& d) {
                      label = d.ItemText(1264);
                      d.Click(CApplicationSettingDlg::kCancel);
                    }},
                   std::u16string(program.begin(), program.end()));
  EXPECT_EQ(dialog.RunModal(nullptr), IDCANCEL);
  // The display name may be capitalised differently from the file name, so the search is done in
  // lower case.
  for (wchar_t& c : label) c = static_cast<wchar_t>(towlower(c));
  EXPECT_NE(label.find(L"notepad"), std::wstring::npos) << label;

  // The same dialog with an empty path must not show a name carried over from the run before;
  // other text in the label is accepted.
  RunDialog empty({[&](RunDialog& d) {
                     emptyLabel = d.ItemText(1264);
                     d.Click(CApplicationSettingDlg::kCancel);
                   }},
                  std::u16string());
  EXPECT_EQ(empty.RunModal(nullptr), IDCANCEL);
  EXPECT_EQ(emptyLabel.find(L"notepad"), std::wstring::npos);
}

}  // namespace
}  // namespace corv
