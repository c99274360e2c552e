// Drop-down drawn from pictures whose list is a translated resource menu; the
// chosen command is checked, shown as the caption and handed to the page.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "settings/ui/BitmapImage.h"
#include "settings/ui/Button.h"
#include "settings/ui/FittedText.h"

namespace corv::ui {

class CCustomComboBox : public Button {
 public:
  CCustomComboBox() = default;
  ~CCustomComboBox() override;

  // The owner loads these with LoadPngImage: the arrow at the right end, and
  // the background stretched over the control.
  BitmapImage iconImage;
  BitmapImage backgroundImage;
  COLORREF textColor = 0;
  // Takes the chosen command after it is checked and shown; without it the
  // command goes to the parent page by its owner dialog id. A click on the
  // control itself reaches onClick (which usually calls ShowMenu).
  std::function<void(uint32_t command)> onChosen;

  // Loads and translates the menu (replacing one loaded before) and sets the
  // caption to the item with checkedCommand. False when the menu is missing.
  bool LoadMenuItems(uint32_t menuId, uint32_t checkedCommand, uint32_t ownerDialogId);
  // Pops the list up under the control; the choice arrives as a command.
  void ShowMenu();
  // Moves the check mark and the caption to command without telling the page.
  void SetCheckedCommand(uint32_t command);
  // A command chosen from the list: checked, shown, then handed to the page.
  void OnCommand(uint32_t command);

  uint32_t CheckedCommand() const { return checkedCommand_; }
  const std::wstring& CaptionText() const { return caption_; }
  // The layout of the caption at the last drawing: its font height and lines.
  const TextFit& TextLayout() const { return text_.Fit(); }
  HMENU ListMenu() const;  // the first popup, or null

  void Render(HDC dc, int32_t width, int32_t height);

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnReflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void RouteToPage(uint32_t command);

  std::wstring caption_;
  HMENU menu_ = nullptr;
  uint32_t checkedCommand_ = 0;
  uint32_t ownerDialogId_ = 0;
  FittedText text_;
};

}  // namespace corv::ui
