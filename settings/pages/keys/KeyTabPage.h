// A tab of the function page: the keys of one category (express keys, soft
// keys, dials, touch keys) of the profile the page shows, each key's
// drop-down where the panel layout puts it over the tablet's panel picture,
// a label beside it and its description under it, and a restore button for
// the whole category. One class for the four tabs; each tab is a thin
// subclass that names its category.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "settings/core/FunctionArrayBlock.h"
#include "settings/pages/SettingsPage.h"
#include "settings/pages/keys/core/KeyTabLayout.h"
#include "settings/ui/Button.h"
#include "settings/ui/GdiObject.h"
#include "settings/ui/skin/Caption.h"
#include "settings/ui/skin/ComboCommandTarget.h"
#include "settings/ui/skin/CustomComboBox.h"

namespace corv {

class CKeyTabPage : public SettingsPage, public ui::ComboCommandTarget {
 public:
  CKeyTabPage(KeyTab tab, UINT templateId, PageHost& host);

  KeyTab Tab() const { return tab_; }
  const KeyTabIds& Ids() const { return KeyTabIdsOf(tab_); }
  // The keys laid out by the last device; those the profile's block holds
  // no element for are hidden.
  size_t KeyCount() const { return layout_.Keys.size(); }
  // The panel picture shown (PNG id); 0 for none.
  int PanelPicture() const { return panelPicture_; }

  void OnComboCommand(int controlId, uint32_t command) override;
  // Shows key `index` again from the mirror: check mark, caption and
  // description; hidden when the block holds no element for it.
  void ShowKeyFunction(size_t index);
  void RestoreDefault();

 protected:
  bool OnInitDialog() override;
  void ShowDevice(DeviceMirror& device) override;
  void ShowNoDevice() override;
  HBRUSH OnCtlColor(HDC dc, HWND control, UINT message) override;
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::span<const PanelKey> PanelKeys(const DeviceMirror& device) const;
  // The category block of the profile shown, or null.
  FunctionArrayBlock* Block();
  void DestroyKeyControls();
  void BuildKeyControls(DeviceMirror& device);
  void BuildPanelBrush();
  void ShowAllKeys();

  const KeyTab tab_;
  ui::Button restoreButton_;
  ui::OwnedBrush panelBrush_;
  int panelPicture_ = 0;
  KeyTabLayout layout_;
  std::vector<std::unique_ptr<ui::CCustomComboBox>> comboBoxes_;
  std::vector<std::unique_ptr<ui::CCaption>> labels_;
  std::vector<std::unique_ptr<ui::CCaption>> descriptions_;
  std::vector<std::unique_ptr<ui::Control>> dialGroups_;
  ui::OwnedFont groupFont_;
  // A choice's dialog is open: controls are rebuilt once it is done, never
  // under the drop-down whose command is running.
  bool choosing_ = false;
  bool rebuildDue_ = false;
};

class CHotkeySettingDlg : public CKeyTabPage {
 public:
  explicit CHotkeySettingDlg(PageHost& host) : CKeyTabPage(KeyTab::Hotkey, 148, host) {}
};

class CSoftkeySettingDlg : public CKeyTabPage {
 public:
  explicit CSoftkeySettingDlg(PageHost& host) : CKeyTabPage(KeyTab::Softkey, 161, host) {}
};

class CDialSettingDlg : public CKeyTabPage {
 public:
  explicit CDialSettingDlg(PageHost& host) : CKeyTabPage(KeyTab::Dial, 149, host) {}
};

class CTouchPadSettingDlg : public CKeyTabPage {
 public:
  explicit CTouchPadSettingDlg(PageHost& host) : CKeyTabPage(KeyTab::Touch, 150, host) {}
};

}  // namespace corv
