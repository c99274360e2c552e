/*
 * Uses a popup menu as the list of an owner-drawn button. LoadMenuItems comes first, since without
 * a menu ShowMenu does nothing. The choice returns to this control as WM_COMMAND and goes through
 * OnCommand, which updates check mark and caption before onChosen or the page hears of it.
 * Painting is separate: a reflected WM_DRAWITEM renders the current caption and pictures off
 * screen, then copies them over.
 */
#include "settings/ui/skin/CustomComboBox.h"

#include "settings/ui/skin/ComboCommandTarget.h"
#include "settings/ui/FontFace.h"
#include "settings/ui/GdiObject.h"
#include "settings/ui/PopupMenu.h"
#include "settings/ui/Screen.h"
#include "settings/ui/UiText.h"

namespace corv::ui {

namespace {

std::wstring MenuItemText(HMENU menu, uint32_t command) {
  // Room for 255 characters and the terminator; a longer item text is cut. An unknown command
  // gives an empty caption.
  wchar_t text[256] = {};
  if (!menu || GetMenuStringW(menu, command, text, 256, MF_BYCOMMAND) <= 0) return std::wstring();
  return text;
}

// Pages whose drop-downs hand their chosen commands on.
bool RoutesCommands(uint32_t ownerDialogId) {
  switch (ownerDialogId) {
    case 135: case 140: case 147: case 148: case 149: case 150: case 152: case 161: return true;
    default: return false;
  }
}

}  // namespace

CCustomComboBox::~CCustomComboBox() {
  if (menu_) DestroyMenu(menu_);
}

// The loaded resource is a menu bar; its first popup is the list. Destroying the bar destroys the
// popup too, so this handle must not be kept across LoadMenuItems.
HMENU CCustomComboBox::ListMenu() const { return menu_ ? GetSubMenu(menu_, 0) : nullptr; }

bool CCustomComboBox::LoadMenuItems(uint32_t menuId, uint32_t checkedCommand, uint32_t ownerDialogId) {
  if (menu_) DestroyMenu(menu_);
  menu_ = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(menuId));
  checkedCommand_ = checkedCommand;
  ownerDialogId_ = ownerDialogId;
  if (!menu_) {
    caption_.clear();
    Redraw();
    return false;
  }
  TranslateMenu(ListMenu(), menuId);
  caption_ = MenuItemText(ListMenu(), checkedCommand);
  Redraw();
  return true;
}

void CCustomComboBox::ShowMenu() {
  HMENU list = ListMenu();
  if (!list || !hwnd_) return;
  // LoadMenuItems records the checked command without marking it, so the mark is set here before
  // the list appears.
  CheckMenuItem(list, checkedCommand_, MF_BYCOMMAND | MF_CHECKED);
  RECT r{};
  GetWindowRect(hwnd_, &r);
  TrackPopupMenu(list, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, r.left, r.bottom, 0, hwnd_,
                 nullptr);
}

void CCustomComboBox::SetCheckedCommand(uint32_t command) {
  HMENU list = ListMenu();
  if (list) {
    // The old mark goes by the previous command, so this must run before checkedCommand_ changes.
    // Choosing the same command again clears and then restores its mark.
    CheckMenuItem(list, checkedCommand_, MF_BYCOMMAND | MF_UNCHECKED);
    CheckMenuItem(list, command, MF_BYCOMMAND | MF_CHECKED);
  }
  checkedCommand_ = command;
  caption_ = MenuItemText(list, command);
  Redraw();
}

void CCustomComboBox::OnCommand(uint32_t command) {
  SetCheckedCommand(command);
  // A set onChosen replaces the routing to the page; the two never both run.
  if (onChosen) {
    onChosen(command);
    return;
  }
  RouteToPage(command);
}

void CCustomComboBox::RouteToPage(uint32_t command) {
  if (!RoutesCommands(ownerDialogId_) || !hwnd_) return;
  // The parent must be one of our windows and also a ComboCommandTarget; otherwise the command
  // stops here, with check mark and caption already changed.
  auto* page = dynamic_cast<ComboCommandTarget*>(Window::FromHandle(GetParent(hwnd_)));
  if (page) page->OnComboCommand(Id(), command);
}

LRESULT CCustomComboBox::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The popup's owner is this control, so the chosen item arrives here as a
  // menu command (no control handle); every such command is consumed.
  if (message == WM_COMMAND && lParam == 0 && HIWORD(wParam) == 0) {
    OnCommand(LOWORD(wParam));
    return 0;
  }
  return DefaultHandling(message, wParam, lParam);
}

bool CCustomComboBox::OnReflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message != WM_DRAWITEM) return Button::OnReflectedMessage(message, wParam, lParam, result);
  const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  const int32_t width = item.rcItem.right - item.rcItem.left;
  const int32_t height = item.rcItem.bottom - item.rcItem.top;
  // Set before the early returns, so an empty rectangle or a failed bitmap still counts as
  // handled.
  result = TRUE;
  if (width <= 0 || height <= 0) return true;
  MemoryDC memory(item.hDC);
  OwnedBitmap bitmap(CreateCompatibleBitmap(item.hDC, width, height));
  if (!memory || !bitmap) return true;
  SelectedObject selected(memory.Get(), bitmap.Get());
  Render(memory.Get(), width, height);
  BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, width, height, memory.Get(), 0, 0, SRCCOPY);
  return true;
}

void CCustomComboBox::Render(HDC dc, int32_t width, int32_t height) {
  if (!backgroundImage.IsNull()) backgroundImage.StretchTo(dc, 0, 0, width, height);
  if (!iconImage.IsNull())
    iconImage.AlphaBlendTo(dc, width - iconImage.Width(), (height - iconImage.Height()) / 2,
                           iconImage.Width(), iconImage.Height());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, textColor);
  OwnedFont font(CreateFaceFont(ScaledFontHeight(16.4f, PrimaryScreenSize()), kUiFaceName));
  // Declared after the font and so destroyed before it: a font must not be deleted while selected
  // into a DC.
  SelectedObject selected(dc, font.Get());
  RECT text{4, 0, width, height};
  DrawTextW(dc, caption_.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER);
}

}  // namespace corv::ui
