// The main window's pages until each is built: its template, its background
// picture, its template texts from the language file and the tablet it was
// given. A page's own class takes the place of its frame here.
#pragma once

#include <string>

#include "settings/pages/SettingsPage.h"

namespace corv {

class CPenPageFrame : public SettingsPage {
 public:
  explicit CPenPageFrame(PageHost& host);
};

class CFunctionPageFrame : public SettingsPage {
 public:
  explicit CFunctionPageFrame(PageHost& host);
};

// The about page shows no tablet, only whether one is connected.
class CAboutPageFrame : public SettingsPage {
 public:
  static constexpr int kStatusLine = 1285;

  explicit CAboutPageFrame(PageHost& host);
  void SetConnectionStatus(bool connected, const std::wstring& text);
  bool Connected() const { return connected_; }

 protected:
  bool ShowsDevice() const override { return false; }
  HBRUSH OnCtlColor(HDC dc, HWND control, UINT message) override;

 private:
  bool connected_ = false;
};

}  // namespace corv
