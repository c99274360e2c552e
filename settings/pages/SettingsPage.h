// Base of the main window's pages and of the tabs inside them: a skinned
// page with its background picture, its template texts taken from the
// language file, and the tablet it shows.
//
// SetDevice(nullptr) drops the page's tablet and hides the page's controls,
// so nothing of a removed tablet stays on screen or in the page; the next
// tablet shows them again as they were and the page fills them in
// ShowDevice.
#pragma once

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "settings/pages/PageHost.h"
#include "settings/ui/skin/CustomDialogEx.h"

namespace corv {

// One control whose template text is replaced by a language-file text.
struct PageText {
  int controlId;
  const wchar_t* section;
  const wchar_t* key;
};

class SettingsPage : public ui::CCustomDialogEx {
 public:
  SettingsPage(UINT templateId, uint32_t backgroundId, PageHost& host,
               std::initializer_list<PageText> texts = {});

  // The tablet to show, or null for none. The page keeps no other mirror.
  void SetDevice(DeviceMirror* device);
  DeviceMirror* Device() const { return device_; }

 protected:
  PageHost& Host() const { return host_; }

  // The base initialisation: scales the page, builds its background and sets
  // the texts of its table. Pages that override it call it first.
  bool OnInitDialog() override;
  // False for a page that shows no tablet (the about page): its controls
  // stay as they are whatever the device.
  virtual bool ShowsDevice() const { return true; }
  // Fill the controls from the page's device (never null here).
  virtual void ShowDevice(DeviceMirror& device) {}
  // The device is gone: drop whatever the page took from it.
  virtual void ShowNoDevice() {}

 private:
  void HideControls();
  void RestoreControls();

  PageHost& host_;
  std::vector<PageText> texts_;
  DeviceMirror* device_ = nullptr;
  // Controls hidden while there is no device, shown again with the next one.
  std::vector<HWND> hiddenControls_;
};

}  // namespace corv
