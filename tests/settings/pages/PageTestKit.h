// What the page tests share: a host whose link records the requests, a
// window saved as it shows on the screen, and the dialog a page opened from
// its own modal loop.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "settings/display/MonitorTables.h"
#include "settings/pages/PageHost.h"
#include "settings/ui/BitmapImage.h"
#include "settings/ui/GdiObject.h"
#include "settings/ui/UiText.h"
#include "settings/ui/skin/PngResource.h"
#include "tests/settings/core/FakeSettingsLink.h"

namespace corv::test {

class LinkPageHost : public PageHost {
 public:
  explicit LinkPageHost(SettingsLinkCalls& link) : link_(&link) {}
  SettingsLinkCalls& Link() override { return *link_; }
  MonitorTables& Monitors() override { return monitors_; }
  DeviceMirror* CurrentDevice() override { return nullptr; }
  // The link the page reaches from now on (the real client over a pipe).
  void UseLink(SettingsLinkCalls& link) { link_ = &link; }

 private:
  SettingsLinkCalls* link_;
  MonitorTables monitors_;
};

// Saves what window shows on the screen as a PNG file in the build folder
// (beside bin/), for a look at a page or a dialog.
inline bool SaveWindowShot(HWND window, const std::wstring& name) {
  RECT r{};
  GetWindowRect(window, &r);
  ui::BitmapImage shot;
  if (!shot.Create(r.right - r.left, r.bottom - r.top)) return false;
  {
    ui::WindowDC screen(nullptr);
    ui::MemoryDC dc(screen.Get());
    ui::SelectedObject selected(dc.Get(), shot.Handle());
    BitBlt(dc.Get(), 0, 0, shot.Width(), shot.Height(), screen.Get(), r.left, r.top, SRCCOPY);
  }
  GdiFlush();
  for (int i = 0; i < shot.Width() * shot.Height(); ++i) shot.Bits()[static_cast<size_t>(i) * 4 + 3] = 255;
  CLSID png{0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
  Gdiplus::Bitmap bitmap(shot.Handle(), nullptr);
  return bitmap.Save((ui::AppFolder() + L"\\..\\" + name).c_str(), &png, nullptr) == Gdiplus::Ok;
}

// The visible window of this thread that has a control `id`: the dialog a
// choice opened.
inline HWND OpenDialogWith(int id) {
  struct Search {
    int id;
    HWND found;
  } search{id, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        if (IsWindowVisible(window) && GetDlgItem(window, s->id)) {
          s->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The caption of tab i of a tab strip.
inline std::wstring TabText(HWND strip, int i) {
  wchar_t text[128] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = 128;
  TabCtrl_GetItem(strip, i, &item);
  return text;
}

}  // namespace corv::test
