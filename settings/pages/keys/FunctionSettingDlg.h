// The function page (template 137): the tablet's application profiles as a
// strip of program icons with previous, next, remove and add buttons, and a
// tab control whose key tabs edit the keys of the profile chosen in the
// strip. Choosing a profile here only selects what the tabs edit; the
// service applies a profile by the program in front.
#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

#include "settings/pages/SettingsPage.h"
#include "settings/pages/keys/KeyTabPage.h"
#include "settings/pages/keys/core/FunctionPageState.h"
#include "settings/pages/keys/core/RunningPrograms.h"
#include "settings/ui/GdiObject.h"
#include "settings/ui/ListView.h"
#include "settings/ui/TabControl.h"
#include "settings/ui/skin/Caption.h"
#include "settings/ui/skin/CustomButton.h"

namespace corv {

class CFunctionSettingDlg : public SettingsPage {
 public:
  static constexpr int kPrevious = 1052;
  static constexpr int kNext = 1053;
  static constexpr int kStrip = 1054;
  static constexpr int kRemove = 1055;
  static constexpr int kAdd = 1056;
  static constexpr int kTabs = 1114;
  static constexpr int kNoKeysText = 1286;

  // The chooser of a new profile lists the programs `processes` gives.
  CFunctionSettingDlg(PageHost& host, ProcessSource& processes);

  // The tabs shown, in the order of their indices.
  const std::vector<KeyTab>& ShownTabs() const { return shownTabs_; }
  CKeyTabPage& PageOf(KeyTab tab);
  size_t FirstShownProfile() const { return firstShown_; }

  void ShowPreviousProfile();
  void ShowNextProfile();
  void RemoveProfile();
  // Runs the application chooser and adds a profile for its choice.
  void AddProfile();
  // A click on the strip: the selected item's profile, or the current one
  // selected again when the click fell beside the icons.
  void OnStripClicked();
  // Shows the page of the tab at `index`; an index without a tab changes
  // nothing.
  void ShowTab(int index);

 protected:
  bool OnInitDialog() override;
  void ShowDevice(DeviceMirror& device) override;
  void ShowNoDevice() override;
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void SkinButton(ui::CCustomButton& button, int id, uint32_t picture);
  void FillStrip(DeviceMirror& device);
  void BuildTabs(DeviceMirror& device);
  void ShowProfile(size_t profile);
  std::wstring ProfileCaption(const DeviceMirror& device, size_t profile) const;

  ProcessSource& processes_;
  ui::CCustomButton previousButton_;
  ui::CCustomButton nextButton_;
  ui::CCustomButton removeButton_;
  ui::CCustomButton addButton_;
  ui::ListView strip_;
  ui::OwnedFont stripFont_;
  ui::TabControl tabs_;
  CHotkeySettingDlg hotkeyPage_;
  CSoftkeySettingDlg softkeyPage_;
  CDialSettingDlg dialPage_;
  CTouchPadSettingDlg touchPage_;
  ui::CCaption noKeysText_;
  size_t firstShown_ = 0;
  std::vector<KeyTab> shownTabs_;
  // A chooser is open: another click on add does nothing.
  bool adding_ = false;
};

}  // namespace corv
