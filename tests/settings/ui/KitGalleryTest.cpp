// Shows one page with each skinned control and saves what the screen shows
// as kit-gallery.png in the build folder, so the look can be reviewed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WineUiEnvironment.h"
#include "settings/ui/BitmapImage.h"
#include "settings/ui/skin/Caption.h"
#include "settings/ui/skin/CustomButton.h"
#include "settings/ui/skin/CustomComboBox.h"
#include "settings/ui/skin/CustomDialogEx.h"
#include "settings/ui/skin/CustomListBox.h"
#include "settings/ui/skin/CustomRectTracker.h"
#include "settings/ui/GdiObject.h"
#include "settings/ui/skin/PngResource.h"
#include "settings/ui/Screen.h"
#include "settings/ui/UiText.h"

using namespace corv;
using namespace corv::ui;

namespace {

// The window's children are bound to the skin objects below in OnInitDialog, while the four plain
// pictures are painted later, each time their control asks for its colours in OnCtlColor. The skin
// objects are members, so the page must outlive its window.
class GalleryPage : public CCustomDialogEx {
 public:
  // Set before the window exists, so it is in place when the base class's OnInitDialog runs. The
  // button skins name the same 194.
  GalleryPage() : CCustomDialogEx(60200) { backgroundId_ = 194; }

 protected:
  bool OnInitDialog() override {
    CCustomDialogEx::OnInitDialog();
    title_.Attach(hwnd_, 2101);
    title_.fontSize = 20.0f;
    title_.SetCaptionColor(RGB(38, 46, 58));
    SetWindowTextW(title_.Handle(), LoadUiText(L"main_window", L"title").c_str());

    // Row order is the index into pageButtons_. Just the first row starts highlighted, so the shot
    // shows both states side by side.
    const struct {
      int id;
      uint32_t normal, highlighted;
      const wchar_t* key;
      bool highlightedNow;
    } pages[] = {{1047, 173, 172, L"pen_label", true}, {1048, 175, 174, L"map_label", false},
                 {1027, 171, 170, L"function_label", false}, {1025, 167, 166, L"about_label", false}};
    const ScreenSize screen = PrimaryScreenSize();
    for (int i = 0; i < 4; ++i) {
      CCustomButton& b = pageButtons_[i];
      b.Attach(hwnd_, pages[i].id);
      b.skin = {pages[i].normal, pages[i].highlighted, 194, LoadUiText(L"main_window", pages[i].key),
                ScaleDesignX(66, screen), RGB(0, 0, 0), RGB(255, 255, 255), 20.0f};
      // LoadSkin is given no ids or text, so the skin has to be filled in first.
      b.LoadSkin(true, true);
      b.SetHighlighted(pages[i].highlightedNow);
    }
    close_.Attach(hwnd_, 1010);
    close_.skin = {157, 1310, 194, L"", 0, 0, 0, 20.0f};
    close_.LoadSkin(true, false);
    // Highlighted so that 1310 is used rather than 157; the minimise button names one picture for
    // both states.
    close_.SetHighlighted(true);
    minimise_.Attach(hwnd_, 1026);
    minimise_.skin = {158, 158, 194, L"", 0, 0, 0, 20.0f};
    minimise_.LoadSkin(true, false);
    diagnose_.Attach(hwnd_, 1036);
    // No picture ids, just text. The colours are COLORREFs, with blue in the high byte, so
    // 0xFF0000 is blue, not red.
    diagnose_.skin = {0, 0, 194, LoadUiText(L"about_window", L"diagnosetool"), 0, 0xFF0000, 0xFF0000, 20.0f};
    diagnose_.LoadSkin(false, true);
    const uint32_t roundIds[][2] = {{1052, 197}, {1053, 196}, {1055, 183}, {1056, 156}};
    for (int i = 0; i < 4; ++i) {
      round_[i].Attach(hwnd_, static_cast<int>(roundIds[i][0]));
      round_[i].skin = {roundIds[i][1], roundIds[i][1], 194, L"", 0, 0, 0, 20.0f};
      round_[i].LoadSkin(false, true);
    }
    functions_.Attach(hwnd_, 2102);
    LoadPngImage(functions_.iconImage, 162);
    LoadPngImage(functions_.backgroundImage, 190);
    functions_.LoadMenuItems(186, 32786, 135);
    screenMap_.Attach(hwnd_, 2103);
    LoadPngImage(screenMap_.iconImage, 164);
    LoadPngImage(screenMap_.backgroundImage, 190);
    screenMap_.LoadMenuItems(187, 32799, 140);

    CheckRadioButton(hwnd_, 1069, 1070, 1069);
    CheckDlgButton(hwnd_, 1045, BST_CHECKED);
    list_.Attach(hwnd_, 2104);
    list_.AddColoredString(0, LoadUiText(L"diagnosetool_window", L"usersetting_exist").c_str(), 0);
    // 255 is a COLORREF with just the low byte set, which is red; the rows around it are black.
    list_.AddColoredString(1, LoadUiText(L"diagnosetool_window", L"wintab_notright").c_str(), 255);
    list_.AddColoredString(2, LoadUiText(L"diagnosetool_window", L"wintab_exist").c_str(), 0);
    SendMessageW(list_.Handle(), LB_SETCURSEL, 2, 0);
    SetDlgItemTextW(hwnd_, 2105, L"{CTRL}{F5}&{ALT}");

    LoadPngResource(220, mapping_);
    LoadPngResource(230, device_);
    LoadPngResource(178, logo_);
    LoadPngResource(218, panel_);
    tracker_.style = solidLine | resizeInside;
    tracker_.handleSize = 6;
    // The tracker's rectangle is in the page's coordinates. With the control at left 100, top 50
    // it becomes 130, 70, 230, 130: 100 wide and 60 high.
    const Rect area = ChildRectInParent(Item(2106));
    tracker_.rect = Rect{area.left + 30, area.top + 20, area.left + 130, area.top + 80};
    return true;
  }

  HBRUSH OnCtlColor(HDC dc, HWND control, UINT message) override {
    HBRUSH brush = CCustomDialogEx::OnCtlColor(dc, control, message);
    const struct {
      int id;
      std::unique_ptr<Gdiplus::Bitmap>* picture;
    } pictures[] = {{2106, &mapping_}, {2107, &device_}, {2108, &logo_}, {2109, &panel_}};
    for (const auto& p : pictures) {
      // A picture that did not load leaves its pointer null, and its control then keeps the base
      // class's look.
      if (control != Item(p.id) || !*p.picture) continue;
      RECT r{};
      GetClientRect(control, &r);
      DrawPictureStretched(dc, **p.picture, 0, 0, r.right, r.bottom, true);
      if (p.id == 2106) {
        // dc has its origin at the control's own corner, but tracker_.rect is relative to the
        // page, hence a DC of the page.
        WindowDC page(hwnd_);
        OwnedPen red(CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
        tracker_.Draw(page.Get(), red.Get());
      }
    }
    return brush;
  }

 private:
  CCaption title_;
  CCustomButton pageButtons_[4], close_, minimise_, diagnose_, round_[4];
  CCustomComboBox functions_, screenMap_;
  CCustomListBox list_;
  CCustomRectTracker tracker_;
  // These are GDI+ objects, so the page must be destroyed before GDI+ is shut down.
  std::unique_ptr<Gdiplus::Bitmap> mapping_, device_, logo_, panel_;
};

// Save picks its format by encoder class id, not by the file's extension; this id is GDI+'s PNG
// encoder. The image must not be selected into a DC when it is passed in.
bool SavePng(const BitmapImage& image, const std::wstring& path) {
  CLSID png{0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
  Gdiplus::Bitmap bitmap(image.Handle(), nullptr);
  return bitmap.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

}  // namespace

TEST(KitGallery, ShowsEverySkinnedControlAndSavesAScreenshot) {
  GalleryPage page;
  ASSERT_TRUE(page.CreateModeless(nullptr));
  // The shot is copied from the screen, so a window lying over the page would end up in it.
  SetWindowPos(page.Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  UpdateWindow(page.Handle());
  // UpdateWindow paints just the page itself; its child controls paint while messages are pumped.
  test::Pump(1500);

  RECT r{};
  GetWindowRect(page.Handle(), &r);
  BitmapImage shot;
  ASSERT_TRUE(shot.Create(r.right - r.left, r.bottom - r.top));
  {
    // Destroyed in reverse order at the end of the block: the bitmap is deselected first, which
    // SavePng relies on.
    WindowDC screen(nullptr);
    MemoryDC dc(screen.Get());
    SelectedObject selected(dc.Get(), shot.Handle());
    BitBlt(dc.Get(), 0, 0, shot.Width(), shot.Height(), screen.Get(), r.left, r.top, SRCCOPY);
  }
  // GDI may batch the copy, so it is flushed before the pixels are touched directly.
  GdiFlush();
  // Makes every pixel opaque, as BitBlt gives no useful alpha. At width 200, pixel x 3, y 2 has
  // its alpha at (2 * 200 + 3) * 4 + 3 = 1615.
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x) shot.Bits()[(static_cast<size_t>(y) * shot.Width() + x) * 4 + 3] = 255;

  const std::wstring path = AppFolder() + L"\\..\\kit-gallery.png";
  ASSERT_TRUE(SavePng(shot, path));
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data));
  // A coarse guard against an almost empty picture; whether the controls look right is left to the
  // eye.
  EXPECT_GT(data.nFileSizeLow, 10000u);
  DestroyWindow(page.Handle());
}
