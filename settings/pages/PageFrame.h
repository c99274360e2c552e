// A page of the main window that shows the current tablet. Until a page is
// built it is this frame: its template, the device it was given and nothing
// more.
#pragma once

#include <string>

#include "settings/ui/skin/CustomDialogEx.h"

namespace corv {

class CPageFrame : public ui::CCustomDialogEx {
 public:
  explicit CPageFrame(UINT templateId) : CCustomDialogEx(templateId) {}

  // Null when no tablet is connected; the page keeps no other mirror.
  void SetDevice(DeviceMirror* device) override { currentDevice_ = device; }
  DeviceMirror* Device() const { return currentDevice_; }
};

// The about page: also shows whether a tablet is connected.
class CAboutPageFrame : public CPageFrame {
 public:
  static constexpr int kStatusLine = 1285;

  CAboutPageFrame();
  void SetConnectionStatus(bool connected, const std::wstring& text);
  bool Connected() const { return connected_; }

 protected:
  HBRUSH OnCtlColor(HDC dc, HWND control, UINT message) override;

 private:
  bool connected_ = false;
};

}  // namespace corv
