#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "WineUiEnvironment.h"
#include "settings/core/DesignScale.h"
#include "settings/ui/BitmapImage.h"
#include "settings/ui/Control.h"
#include "settings/ui/FittedText.h"
#include "settings/ui/FontFace.h"
#include "settings/ui/skin/Caption.h"
#include "settings/ui/skin/ComboCommandTarget.h"
#include "settings/ui/skin/CustomButton.h"
#include "settings/ui/skin/CustomComboBox.h"
#include "settings/ui/skin/CustomDialogEx.h"
#include "settings/ui/skin/CustomListBox.h"
#include "settings/ui/skin/PictureCache.h"
#include "settings/ui/GdiObject.h"
#include "settings/ui/Screen.h"
#include "settings/ui/UiText.h"
#include "shared/win/WideText.h"

using namespace corv;
using namespace corv::ui;

namespace {

struct ChosenCommand {
  int control;
  uint32_t command;
};

// A skinned page that records the commands its drop-downs hand on.
class TestPage : public CCustomDialogEx, public ComboCommandTarget {
 public:
  TestPage() : CCustomDialogEx(60100) { backgroundId_ = 194; }
  void OnComboCommand(int controlId, uint32_t command) override { chosen.push_back({controlId, command}); }
  int32_t ReferenceWidth() const { return referenceWidth_; }
  std::vector<ChosenCommand> chosen;
  std::vector<Rect> templateRects;  // children as the template placed them

 protected:
  bool OnInitDialog() override {
    for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      templateRects.push_back(ChildRectInParent(child));
    return CCustomDialogEx::OnInitDialog();
  }
};

class SkinnedControls : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(page.CreateModeless(nullptr)); }
  void TearDown() override { DestroyWindow(page.Handle()); }

  // What a control shows, drawn into a memory bitmap.
  template <typename Control>
  uint32_t RenderedPixel(Control& control, int x, int y) {
    BitmapImage canvas;
    EXPECT_TRUE(canvas.Create(40, 20));
    MemoryDC dc(nullptr);
    SelectedObject selected(dc.Get(), canvas.Handle());
    control.Render(dc.Get(), 40, 20);
    GdiFlush();
    return canvas.PixelAt(x, y) & 0xFFFFFF;
  }

  TestPage page;
};

}  // namespace

TEST_F(SkinnedControls, PageTakesItsScaledDesignSizeAndScalesEachChild) {
  const ScreenSize screen = PrimaryScreenSize();
  RECT window{};
  GetWindowRect(page.Handle(), &window);
  EXPECT_EQ(window.right - window.left, ScaleDesignX(600, screen));
  EXPECT_EQ(window.bottom - window.top, ScaleDesignY(534, screen));
  ASSERT_EQ(page.templateRects.size(), 7u);

  // The template's client size was the reference; each child, the two with
  // id -1 included, now sits at its own proportional place.
  RECT client{};
  GetClientRect(page.Handle(), &client);
  const HWND first = GetWindow(page.Handle(), GW_CHILD);
  RECT templateClient{0, 0, 200, 150};
  MapDialogRect(page.Handle(), &templateClient);
  size_t i = 0;
  for (HWND child = first; child; child = GetWindow(child, GW_HWNDNEXT), ++i) {
    const Rect expected = ScaleChildRect(page.templateRects[i], templateClient.right,
                                         templateClient.bottom, client.right, client.bottom);
    EXPECT_EQ(ChildRectInParent(child), expected) << "child " << i << " id " << GetDlgCtrlID(child);
  }
  EXPECT_EQ(page.ReferenceWidth(), client.right);
  EXPECT_NE(page.PatternBrush(), nullptr);
}

TEST_F(SkinnedControls, ButtonShowsTheImageOfItsStateAndTheHighlightEndsOnLeave) {
  CCustomButton button;
  ASSERT_TRUE(button.Attach(page.Handle(), 2001));
  button.skin.normalImageId = 60002;       // red
  button.skin.highlightedImageId = 60003;  // blue
  button.skin.backgroundId = 194;
  ASSERT_TRUE(button.LoadSkin(true, false));
  EXPECT_EQ(RenderedPixel(button, 20, 10), 0xFF0000u);

  // A press highlights; leaving the button ends the highlight.
  SendMessageW(button.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  SendMessageW(button.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  EXPECT_TRUE(button.ShowsHighlight());
  EXPECT_EQ(RenderedPixel(button, 20, 10), 0x0000FFu);
  SendMessageW(button.Handle(), WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(button.ShowsHighlight());
  EXPECT_EQ(RenderedPixel(button, 20, 10), 0xFF0000u);

  // The owner's mark stays when the pointer leaves.
  button.SetHighlighted(true);
  SendMessageW(button.Handle(), WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(RenderedPixel(button, 20, 10), 0x0000FFu);

  // A press whose leave notice never comes (the pointer rests on the
  // button, or a modal dialog took the mouse): the owner's clearing ends the
  // press's highlight as well as its own.
  SendMessageW(button.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  SendMessageW(button.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  button.SetHighlighted(false);
  EXPECT_FALSE(button.ShowsHighlight());
  EXPECT_EQ(RenderedPixel(button, 20, 10), 0xFF0000u);
  button.SetHighlighted(true);

  // State images off: the normal picture even while highlighted.
  ASSERT_TRUE(button.LoadSkin(false, false));
  EXPECT_EQ(RenderedPixel(button, 20, 10), 0xFF0000u);
}

TEST_F(SkinnedControls, ButtonBackdropIsTheParentsBackgroundAtItsRealSize) {
  CCustomButton button;
  ASSERT_TRUE(button.Attach(page.Handle(), 2001));
  button.skin.backgroundId = 194;
  ASSERT_TRUE(button.LoadSkin(true, true));
  RECT client{};
  GetClientRect(page.Handle(), &client);
  EXPECT_EQ(button.Backdrop().Width(), client.right);
  EXPECT_EQ(button.Backdrop().Height(), client.bottom);
  // Without pictures the button shows the page's own pixels behind it.
  const Rect place = ChildRectInParent(button.Handle());
  EXPECT_EQ(RenderedPixel(button, 5, 5), button.Backdrop().PixelAt(place.left + 5, place.top + 5) & 0xFFFFFF);
}

TEST_F(SkinnedControls, PicturesAreDecodedOnceAndButtonsOnOnePageShareOneBackdrop) {
  CCustomButton first, second;
  ASSERT_TRUE(first.Attach(page.Handle(), 2001));
  ASSERT_TRUE(second.Attach(page.Handle(), 2002));
  for (CCustomButton* button : {&first, &second}) {
    button->skin.normalImageId = 60002;
    button->skin.highlightedImageId = 60003;
    button->skin.backgroundId = 194;
  }
  ASSERT_TRUE(first.LoadSkin(true, false));
  const size_t decoded = DecodedPictureCount();
  ASSERT_TRUE(second.LoadSkin(true, false));
  EXPECT_EQ(DecodedPictureCount(), decoded);
  EXPECT_EQ(&first.Backdrop(), &second.Backdrop());
  EXPECT_EQ(&first.NormalImage(), &second.NormalImage());

  // The highlighted picture is decoded when first drawn, once for both.
  const size_t beforeHighlight = DecodedPictureCount();
  first.SetHighlighted(true);
  second.SetHighlighted(true);
  EXPECT_EQ(RenderedPixel(first, 20, 10), 0x0000FFu);
  EXPECT_EQ(RenderedPixel(second, 20, 10), 0x0000FFu);
  EXPECT_LE(DecodedPictureCount(), beforeHighlight + 1);
}

TEST_F(SkinnedControls, DropDownShowsTranslatedItemsAndRoutesCommandsToItsPage) {
  CCustomComboBox combo;
  ASSERT_TRUE(combo.Attach(page.Handle(), 2002));
  ASSERT_TRUE(combo.LoadMenuItems(186, 32779, 148));
  EXPECT_EQ(combo.CaptionText(), LoadUiText(L"MENU", L"lclick"));
  EXPECT_EQ(combo.CaptionText(), L"Left click");

  HMENU list = combo.ListMenu();
  ASSERT_NE(list, nullptr);
  wchar_t text[64] = {};
  GetMenuStringW(list, 0, text, 64, MF_BYPOSITION);
  EXPECT_STREQ(text, L"Click");
  // The wheel items get their commands whatever the template gave them.
  EXPECT_EQ(GetMenuItemID(GetSubMenu(list, 0), 4), 32783u);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(list, 0), 5), 32784u);
  const UINT dialSwitch = GetMenuState(list, 32830, MF_BYCOMMAND);
  EXPECT_TRUE(dialSwitch & MF_DISABLED);
  EXPECT_FALSE(dialSwitch & MF_GRAYED);

  // A chosen command is checked, shown and handed to the page, also when it
  // is the one already checked.
  SendMessageW(combo.Handle(), WM_COMMAND, 32786, 0);
  EXPECT_EQ(combo.CheckedCommand(), 32786u);
  EXPECT_EQ(combo.CaptionText(), L"Keystroke...");
  EXPECT_TRUE(GetMenuState(list, 32786, MF_BYCOMMAND) & MF_CHECKED);
  SendMessageW(combo.Handle(), WM_COMMAND, 32786, 0);
  ASSERT_EQ(page.chosen.size(), 2u);
  EXPECT_EQ(page.chosen[0].control, 2002);
  EXPECT_EQ(page.chosen[1].command, 32786u);

  // SetCheckedCommand moves the check mark without telling the page.
  combo.SetCheckedCommand(32798);
  EXPECT_FALSE(GetMenuState(list, 32786, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_EQ(combo.CaptionText(), L"No action");
  EXPECT_EQ(page.chosen.size(), 2u);

  // A command that is not in the menu: empty caption, nothing checked.
  combo.SetCheckedCommand(12345);
  EXPECT_EQ(combo.CaptionText(), L"");
  EXPECT_FALSE(GetMenuState(list, 32798, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(SkinnedControls, DropDownOfAnUnknownOwnerOnlyChecksTheCommand) {
  CCustomComboBox combo;
  ASSERT_TRUE(combo.Attach(page.Handle(), 2002));
  ASSERT_TRUE(combo.LoadMenuItems(187, 32799, 999));
  EXPECT_EQ(combo.CaptionText(), L"Whole area");
  SendMessageW(combo.Handle(), WM_COMMAND, 32800, 0);
  EXPECT_EQ(combo.CaptionText(), L"Part of it...");
  EXPECT_TRUE(page.chosen.empty());
  // Menus 209 and 215 keep the template texts of their other items.
  ASSERT_TRUE(combo.LoadMenuItems(215, 32824, 999));
  wchar_t text[32] = {};
  GetMenuStringW(combo.ListMenu(), 32826, text, 32, MF_BYCOMMAND);
  EXPECT_STREQ(text, L"90\u00B0");
  EXPECT_FALSE(combo.LoadMenuItems(4242, 1, 999));
  EXPECT_EQ(combo.CaptionText(), L"");
}

TEST_F(SkinnedControls, DropDownPopsItsListUpAndTakesTheChoice) {
  CCustomComboBox combo;
  ASSERT_TRUE(combo.Attach(page.Handle(), 2002));
  ASSERT_TRUE(combo.LoadMenuItems(187, 32799, 140));
  ShowWindow(page.Handle(), SW_SHOW);
  SetForegroundWindow(page.Handle());
  // While the list is up: the first Down reaches the first item, the second
  // the next one; then Enter.
  SetTimer(page.Handle(), 77, 300, [](HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    INPUT keys[6] = {};
    const WORD codes[] = {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN, VK_RETURN};
    for (int i = 0; i < 6; ++i) {
      keys[i].type = INPUT_KEYBOARD;
      keys[i].ki.wVk = codes[i];
      keys[i].ki.dwFlags = (i % 2) ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(6, keys, sizeof(INPUT));
  });
  combo.ShowMenu();
  test::PumpUntil(2000, [&] { return !page.chosen.empty(); });
  ASSERT_EQ(page.chosen.size(), 1u);
  EXPECT_EQ(page.chosen[0].command, 32800u);
  EXPECT_EQ(combo.CheckedCommand(), 32800u);
}

TEST_F(SkinnedControls, ListLinesKeepTheirColours) {
  CCustomListBox list;
  ASSERT_TRUE(list.Attach(page.Handle(), 2003));
  EXPECT_EQ(list.AddColoredString(0, L"passed", 0), 0);
  EXPECT_EQ(list.AddColoredString(1, L"failed", 255), 1);
  EXPECT_EQ(list.LineColor(1), 255u);

  BitmapImage canvas;
  ASSERT_TRUE(canvas.Create(120, 20));
  MemoryDC dc(nullptr);
  SelectedObject selected(dc.Get(), canvas.Handle());
  auto reddest = [&](UINT state) {
    PatBlt(dc.Get(), 0, 0, 120, 20, WHITENESS);
    RECT line{0, 0, 120, 20};
    list.DrawLine(dc.Get(), line, 1, ODA_DRAWENTIRE, state);
    GdiFlush();
    int best = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 120; ++x) {
        const uint32_t p = canvas.PixelAt(x, y);
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        best = std::max(best, r - std::max(g, b));
      }
    return best;
  };
  EXPECT_GT(reddest(0), 150);            // drawn red
  EXPECT_LT(reddest(ODS_SELECTED), 60);  // selected: the highlight text colour
}

std::wstring FaceOf(HFONT font) {
  LOGFONTW logical{};
  GetObjectW(font, sizeof logical, &logical);
  return logical.lfFaceName;
}

// The template names Verdana, which has no Chinese, Japanese or Korean
// letters: every control of the page, and one made on it later, shows its
// text in the user-interface face at the template's size, and a control that
// chose its own font keeps it.
TEST_F(SkinnedControls, ControlsTakeTheTemplateFontInTheUiFace) {
  const std::wstring face = InstalledFaceFor(kUiFaceName);
  HFONT pageFont = reinterpret_cast<HFONT>(SendMessageW(page.Handle(), WM_GETFONT, 0, 0));
  ASSERT_NE(pageFont, nullptr);
  EXPECT_EQ(pageFont, page.ControlFont());
  EXPECT_EQ(FaceOf(pageFont), face);
  LOGFONTW logical{};
  GetObjectW(pageFont, sizeof logical, &logical);
  WindowDC screen(nullptr);
  EXPECT_EQ(std::abs(logical.lfHeight), MulDiv(9, GetDeviceCaps(screen.Get(), LOGPIXELSY), 72));
  int controls = 0;
  for (HWND child = GetWindow(page.Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT), ++controls)
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)), pageFont) << GetDlgCtrlID(child);
  EXPECT_EQ(controls, 7);
  EXPECT_TRUE(FaceHasGlyphs(face.c_str(), L"\u9ED8\u8BA4\u503C \uAE30\uBCF8\uAC12 \u65E2\u5B9A Standard"));

  Control later;
  ASSERT_TRUE(later.Create(page.Handle(), L"Static", SS_LEFT, Rect{0, 0, 50, 20}, 2200, L"\u8F93\u5165"));
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(later.Handle(), WM_GETFONT, 0, 0)), pageFont);

  CCaption caption;
  ASSERT_TRUE(caption.Attach(page.Handle(), 2004));
  caption.SetCaptionColor(0);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(caption.Handle(), WM_GETFONT, 0, 0)), caption.Font());
}

// "Driver version" TAB TAB TAB "V1.0": the tabs are a gap up to the third
// tab stop (8 average characters apart), with nothing drawn in it.
TEST(FittedTextTest, TabsAreGapsToTheirTabStopsNotGlyphs) {
  constexpr int32_t kHeight = 20;
  BitmapImage canvas;
  ASSERT_TRUE(canvas.Create(800, 40));
  MemoryDC dc(nullptr);
  SelectedObject selected(dc.Get(), canvas.Handle());
  PatBlt(dc.Get(), 0, 0, 800, 40, WHITENESS);
  SetTextColor(dc.Get(), RGB(0, 0, 0));
  FittedText text;
  text.Draw(dc.Get(), L"x\t\t\ty", RECT{0, 0, 800, 40}, kHeight, kUiFaceName, DT_LEFT);
  GdiFlush();
  OwnedFont font(CreateFaceFont(kHeight, kUiFaceName));
  SelectedObject measuring(dc.Get(), font.Get());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc.Get(), &metrics);
  SIZE x{};
  GetTextExtentPoint32W(dc.Get(), L"x", 1, &x);
  const int thirdStop = 3 * 8 * metrics.tmAveCharWidth;
  std::vector<int> inked;
  for (int column = 0; column < 800; ++column)
    for (int row = 0; row < 40; ++row)
      if ((canvas.PixelAt(column, row) & 0xFF) < 128) {
        inked.push_back(column);
        break;
      }
  ASSERT_FALSE(inked.empty());
  EXPECT_LE(inked.front(), x.cx);  // the x
  EXPECT_GE(inked.back(), thirdStop);  // the y, after the third stop
  const auto inGap = [&](int column) { return column > x.cx + 1 && column < thirdStop; };
  EXPECT_EQ(std::count_if(inked.begin(), inked.end(), inGap), 0) << "ink between the x and the third stop";
}

TEST_F(SkinnedControls, CaptionAnswersItsOwnColourAndFont) {
  CCaption caption;
  ASSERT_TRUE(caption.Attach(page.Handle(), 2004));
  caption.fontSize = 20.0f;
  caption.SetCaptionColor(RGB(255, 255, 255));
  ASSERT_NE(caption.Font(), nullptr);
  LOGFONTW font{};
  GetObjectW(caption.Font(), sizeof font, &font);
  EXPECT_EQ(font.lfHeight, ScaledFontHeight(20.0f, PrimaryScreenSize()));

  WindowDC dc(caption.Handle());
  const HBRUSH brush = reinterpret_cast<HBRUSH>(
      SendMessageW(page.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.Get()),
                   reinterpret_cast<LPARAM>(caption.Handle())));
  EXPECT_EQ(brush, GetStockObject(HOLLOW_BRUSH));
  EXPECT_EQ(GetTextColor(dc.Get()), RGB(255, 255, 255));
  EXPECT_EQ(GetBkMode(dc.Get()), TRANSPARENT);
}

// Every word of a laid-out text is whole: the lines put together give the
// text back, less the spaces at the breaks.
std::u16string WithoutSpaces(std::u16string text) {
  std::erase(text, u' ');
  return text;
}

std::u16string Joined(const TextFit& fit) {
  std::u16string all;
  for (const std::u16string& line : fit.lines) all += line;
  return all;
}

TEST_F(SkinnedControls, CaptionShowsThePageBehindItAndFitsItsText) {
  CCaption caption;
  ASSERT_TRUE(caption.Attach(page.Handle(), 2004));
  caption.fontSize = 20.0f;
  caption.SetCaptionColor(RGB(255, 255, 255));
  RECT client{};
  GetClientRect(caption.Handle(), &client);
  const ScreenSize screen = PrimaryScreenSize();
  const int32_t designHeight = ScaledFontHeight(20.0f, screen);

  BitmapImage canvas;
  ASSERT_TRUE(canvas.Create(client.right, client.bottom));
  MemoryDC dc(nullptr);
  SelectedObject selected(dc.Get(), canvas.Handle());
  caption.SetCaptionText(L"Pen");
  caption.Render(dc.Get(), client.right, client.bottom);
  GdiFlush();
  EXPECT_EQ(caption.TextLayout().fontHeight, designHeight);
  // Where there is no text the page's own picture shows, not black.
  const std::shared_ptr<const BitmapImage> background =
      RenderedPicture(194, ScaleDesignX(600, screen), ScaleDesignY(534, screen));
  ASSERT_NE(background, nullptr);
  const Rect place = ChildRectInParent(caption.Handle());
  for (const POINT corner : {POINT{0, 0}, POINT{client.right - 1, client.bottom - 1}}) {
    EXPECT_EQ(canvas.PixelAt(corner.x, corner.y) & 0xFFFFFF,
              background->PixelAt(place.left + corner.x, place.top + corner.y) & 0xFFFFFF);
  }

  // A text far wider than the box: a smaller font, lines inside the box,
  // every word whole.
  const std::wstring longText = L"Tablett-Einstellungen f\u00FCr alle Anwendungen";
  caption.SetCaptionText(longText.c_str());
  caption.Render(dc.Get(), client.right, client.bottom);
  const TextFit& fit = caption.TextLayout();
  EXPECT_TRUE(fit.fits);
  EXPECT_TRUE(fit.lines.size() > 1 || fit.fontHeight < designHeight);
  EXPECT_LE(static_cast<int32_t>(fit.lines.size()) * fit.fontHeight, client.bottom);
  EXPECT_EQ(WithoutSpaces(Joined(fit)), WithoutSpaces(FromWide(longText)));
}

TEST_F(SkinnedControls, ButtonTextTooWideForItsButtonShrinks) {
  CCustomButton button;
  ASSERT_TRUE(button.Attach(page.Handle(), 2001));
  RECT client{};
  GetClientRect(button.Handle(), &client);
  // About 1.3 times as wide as the button at the design height.
  button.skin.text = std::wstring(static_cast<size_t>(client.right) * 2 / ScaledFontHeight(20.0f, PrimaryScreenSize()) + 2, L'n');
  button.skin.textOffset = 0;
  ASSERT_TRUE(button.LoadSkin(false, true));
  BitmapImage canvas;
  ASSERT_TRUE(canvas.Create(client.right, client.bottom));
  MemoryDC dc(nullptr);
  SelectedObject selected(dc.Get(), canvas.Handle());
  button.Render(dc.Get(), client.right, client.bottom);
  const TextFit& fit = button.TextLayout();
  EXPECT_TRUE(fit.fits);
  EXPECT_LT(fit.fontHeight, ScaledFontHeight(20.0f, PrimaryScreenSize()));
  EXPECT_EQ(Joined(fit), FromWide(button.skin.text));
  // Measured as drawn: the line ends inside the button.
  OwnedFont font(CreateFaceFont(fit.fontHeight, kUiFaceName));
  SelectedObject withFont(dc.Get(), font.Get());
  SIZE size{};
  GetTextExtentPoint32W(dc.Get(), button.skin.text.c_str(), static_cast<int>(button.skin.text.size()), &size);
  EXPECT_LE(size.cx, client.right);
}

TEST_F(SkinnedControls, PageColoursKeepEditsOpaqueAndOtherControlsTransparent) {
  WindowDC dc(page.Handle());
  const auto answer = [&](UINT message, int id) {
    return reinterpret_cast<HBRUSH>(SendMessageW(page.Handle(), message,
                                                 reinterpret_cast<WPARAM>(dc.Get()),
                                                 reinterpret_cast<LPARAM>(GetDlgItem(page.Handle(), id))));
  };
  EXPECT_EQ(answer(WM_CTLCOLOREDIT, 2005), GetSysColorBrush(COLOR_WINDOW));
  EXPECT_EQ(GetBkMode(dc.Get()), OPAQUE);
  EXPECT_EQ(answer(WM_CTLCOLORLISTBOX, 2003), GetSysColorBrush(COLOR_WINDOW));
  // Other controls get the page's picture lined up under them, so they look
  // transparent even when they repaint alone.
  EXPECT_EQ(answer(WM_CTLCOLORBTN, 2001), page.PatternBrush());
  EXPECT_EQ(GetBkMode(dc.Get()), TRANSPARENT);
  const Rect place = ChildRectInParent(GetDlgItem(page.Handle(), 2001));
  POINT origin{};
  GetBrushOrgEx(dc.Get(), &origin);
  EXPECT_EQ(origin.x, -place.left);
  EXPECT_EQ(origin.y, -place.top);
  const HBRUSH own = reinterpret_cast<HBRUSH>(SendMessageW(
      page.Handle(), WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc.Get()), reinterpret_cast<LPARAM>(page.Handle())));
  EXPECT_EQ(own, page.PatternBrush());
}
