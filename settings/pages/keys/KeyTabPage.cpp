/*
 * Lays one drop-down, label and description per key over the tablet's panel picture and keeps them
 * in step with the current profile's category block. A new device tears the controls down and
 * builds them again from the layout; a choice or a restore only rereads the block into the
 * controls that exist. While a choice is being carried out, rebuilding is put off and later done
 * through a posted message, so that no drop-down is destroyed inside its own command. The panel
 * brush is shared by the page's erasing and its children's colours, which line it up so that the
 * picture runs on unbroken.
 */
#include "settings/pages/keys/KeyTabPage.h"

#include <string>

#include "settings/core/DeviceMirror.h"
#include "settings/core/FunctionCodeTable.h"
#include "settings/core/KeyFunctionChoice.h"
#include "settings/pages/ModalKeyDialogs.h"
#include "settings/ui/FontFace.h"
#include "settings/ui/Screen.h"
#include "settings/ui/UiText.h"
#include "settings/ui/skin/PictureCache.h"
#include "settings/ui/skin/PngResource.h"
#include "shared/win/WideText.h"

namespace corv {

namespace {

constexpr uint32_t kTabBackground = 194;
constexpr uint32_t kFunctionMenu = 186;
constexpr uint32_t kDialMenu = 203;
constexpr uint32_t kArrowPicture = 162;
constexpr uint32_t kComboBackground = 190;
constexpr int kTouchTitle = 1143;
// Rebuilds the key controls once a choice's dialog is over.
constexpr UINT kRebuildMessage = WM_USER + 110;

// The dialogs a tab offers. The touch tab asks for the program of "run" like
// the other key tabs: without a path the gesture would open nothing.
KeyDialogChoice DialogsOf(KeyTab tab) {
  // A dial gets its own key stroke dialog and none for a program path; the choices not named here
  // keep their defaults.
  switch (tab) {
    case KeyTab::Dial: return {.dialKeyStroke = true};
    case KeyTab::Hotkey:
    case KeyTab::Softkey:
    case KeyTab::Touch: break;
  }
  return {.keyStroke = true, .appPath = true};
}

}  // namespace

CKeyTabPage::CKeyTabPage(KeyTab tab, UINT templateId, PageHost& host)
    : SettingsPage(templateId, kTabBackground, host), tab_(tab) {
  designWidth_ = kKeyTabDesignWidth;
  designHeight_ = kKeyTabDesignHeight;
}

bool CKeyTabPage::OnInitDialog() {
  SettingsPage::OnInitDialog();
  restoreButton_.Attach(hwnd_, Ids().RestoreButtonId);
  restoreButton_.SetText(ui::LoadUiText(L"main_window", L"setdefault").c_str());
  restoreButton_.onClick = [this] { RestoreDefault(); };
  if (tab_ == KeyTab::Touch)
    SetDlgItemTextW(hwnd_, kTouchTitle, ui::LoadUiText(L"function_window", L"touchgesture").c_str());
  return true;
}

// The span is only a view of the mirror's list, so it must not outlive the mirror or a change to
// that list.
std::span<const PanelKey> CKeyTabPage::PanelKeys(const DeviceMirror& device) const {
  switch (tab_) {
    case KeyTab::Hotkey: return device.HotkeyKeys;
    case KeyTab::Softkey: return device.SoftkeyKeys;
    case KeyTab::Dial: return device.DialKeys;
    case KeyTab::Touch: break;
  }
  return device.TouchKeys;
}

// Looked up anew by each caller and not stored, since the current profile can change between
// calls. Null without a device, or when CurrentProfile lies past the last profile.
FunctionArrayBlock* CKeyTabPage::Block() {
  DeviceMirror* device = Device();
  if (!device || device->CurrentProfile >= device->Profiles.size()) return nullptr;
  return &device->Profiles[device->CurrentProfile]->Data(Ids().Category);
}

void CKeyTabPage::ShowNoDevice() {
  // A choice still has its drop-down on the call stack, so the controls stay and OnComboCommand
  // sees to the rest.
  if (choosing_) {
    rebuildDue_ = true;
    return;
  }
  DestroyKeyControls();
}

void CKeyTabPage::ShowDevice(DeviceMirror& device) {
  if (choosing_) {
    rebuildDue_ = true;
    return;
  }
  // The old controls go before new ones with the same ids are made, and the brush comes before the
  // controls that are painted with it. The brush and the key functions are looked up through
  // Device(), so `device` must already be the page's current mirror.
  DestroyKeyControls();
  BuildPanelBrush();
  BuildKeyControls(device);
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The control lists and the layout are emptied together: they share one index per key, and with no
// keys left ShowAllKeys does nothing.
void CKeyTabPage::DestroyKeyControls() {
  comboBoxes_.clear();
  labels_.clear();
  descriptions_.clear();
  dialGroups_.clear();
  layout_ = KeyTabLayout{};
}

void CKeyTabPage::BuildPanelBrush() {
  RECT client{};
  GetClientRect(hwnd_, &client);
  // Dropped first, so that each early return below leaves no brush and picture 0, and painting
  // falls back to the base page's background.
  panelBrush_.Reset();
  panelPicture_ = 0;
  const DeviceMirror* device = Device();
  const int picture = device ? PanelPictureId(tab_, device->Info.VendorId, device->Info.ProductId) : 0;
  if (picture == 0 || client.right <= 0 || client.bottom <= 0) return;
  // Rendered at the full client size: a pattern brush repeats its bitmap, and a smaller one would
  // tile across the page.
  const std::shared_ptr<const ui::BitmapImage> rendered =
      ui::RenderedPicture(static_cast<UINT>(picture), client.right, client.bottom);
  if (!rendered) return;
  panelBrush_.Reset(CreatePatternBrush(rendered->Handle()));
  if (panelBrush_) panelPicture_ = picture;
}

void CKeyTabPage::BuildKeyControls(DeviceMirror& device) {
  RECT client{};
  GetClientRect(hwnd_, &client);
  layout_ = LayOutKeyTab(tab_, PanelKeys(device), DesignToPage::ForPage(client.right, client.bottom));
  const uint32_t menu = tab_ == KeyTab::Dial ? kDialMenu : kFunctionMenu;

  for (const DialGroupLayout& group : layout_.DialGroups) {
    if (!groupFont_) {
      // Made once and kept as a member, because WM_SETFONT hands over no ownership and the group
      // boxes need the font as long as they live. The size follows the screen height: 14 at 900,
      // 28 at 1800.
      groupFont_.Reset(ui::CreateFaceFont(ui::PrimaryScreenSize().cy * 14 / 900, ui::kUiFaceName));
    }
    const std::wstring caption =
        ui::LoadUiText(L"function_window", L"tab_dial") + std::to_wstring(group.DialNumber);
    auto box = std::make_unique<ui::Control>();
    // Clipped by its siblings: a frame paints its inside, which holds the keys.
    if (!box->Create(hwnd_, L"BUTTON", WS_VISIBLE | WS_CLIPSIBLINGS | BS_GROUPBOX, group.Frame, group.Id)) continue;
    SendMessageW(box->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(groupFont_.Get()), FALSE);
    box->SetText(caption.c_str());
    dialGroups_.push_back(std::move(box));
  }

  const FunctionArrayBlock* block = Block();
  for (size_t i = 0; i < layout_.Keys.size(); ++i) {
    const KeyControlLayout& key = layout_.Keys[i];
    const std::optional<wire::KeyFunction> function = block ? KeyFunctionOfKey(*block, i) : std::nullopt;

    auto combo = std::make_unique<ui::CCustomComboBox>();
    // No WS_VISIBLE here or on the label and description: ShowAllKeys at the end shows only the
    // keys the block has an element for.
    combo->Create(hwnd_, L"BUTTON", WS_CLIPSIBLINGS | WS_TABSTOP | BS_OWNERDRAW | BS_RIGHT, key.Combo,
                  key.ComboId);
    ui::CCustomComboBox& comboBox = *combo;
    // The reference stays good after the move into the list below: the unique_ptr moves, the combo
    // box itself does not.
    comboBox.onClick = [&comboBox] { comboBox.ShowMenu(); };
    comboBox.LoadMenuItems(menu, function ? CommandForFunctionCode(function->FunctionCode) : 0, TemplateId());
    ui::LoadPngImage(comboBox.iconImage, kArrowPicture);
    ui::LoadPngImage(comboBox.backgroundImage, kComboBackground);
    comboBoxes_.push_back(std::move(combo));

    auto label = std::make_unique<ui::CCaption>();
    label->Create(hwnd_, L"STATIC",
                  WS_CLIPSIBLINGS | SS_CENTERIMAGE | (key.LabelLeftAligned ? SS_LEFT : SS_RIGHT), key.Label,
                  key.LabelId, ToWide(key.LabelText).c_str());
    label->fontSize = 16.0f;
    label->SetCaptionColor(RGB(0, 0, 0));
    labels_.push_back(std::move(label));

    auto description = std::make_unique<ui::CCaption>();
    description->Create(hwnd_, L"STATIC", WS_CLIPSIBLINGS | SS_CENTER, key.Description, key.DescriptionId);
    description->fontSize = 14.0f;
    description->SetCaptionColor(RGB(0, 0, 160));
    descriptions_.push_back(std::move(description));
  }
  // Under the keys: the dial frames, then the picture frame. The panel
  // picture is the tab's own background, so the labels and lines over it
  // show the picture under them; the frame paints the same picture.
  for (const std::unique_ptr<ui::Control>& box : dialGroups_)
    SetWindowPos(box->Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Comes after the dial frames because each HWND_BOTTOM goes beneath the earlier ones; moved
  // first, the picture frame would end up above them.
  SetWindowPos(Item(Ids().PictureFrameId), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ShowAllKeys();
}

void CKeyTabPage::ShowAllKeys() {
  for (size_t i = 0; i < layout_.Keys.size(); ++i) ShowKeyFunction(i);
}

// `index` counts in the layout, the three control lists and the block alike, so checking it
// against one list is enough.
void CKeyTabPage::ShowKeyFunction(size_t index) {
  if (index >= comboBoxes_.size()) return;
  const FunctionArrayBlock* block = Block();
  // A key the block holds no element for has nothing to show or set.
  const std::optional<wire::KeyFunction> function = block ? KeyFunctionOfKey(*block, index) : std::nullopt;
  ui::CCustomComboBox& combo = *comboBoxes_[index];
  ui::CCaption& description = *descriptions_[index];
  combo.Show(function.has_value());
  labels_[index]->Show(function.has_value());
  if (!function) {
    description.Show(false);
    return;
  }
  combo.SetCheckedCommand(CommandForFunctionCode(function->FunctionCode));
  const std::optional<std::u16string> text = KeyDescription(tab_, *function);
  description.SetCaptionText(text ? ToWide(*text).c_str() : L"");
  description.Show(text.has_value());
}

void CKeyTabPage::OnComboCommand(int controlId, uint32_t command) {
  const int first = Ids().FirstComboId;
  // The key's index is the distance from the first id: with a first id of 2000 and three
  // drop-downs, 2002 is key 2 and 2003 is ignored.
  if (controlId < first || controlId >= first + static_cast<int>(comboBoxes_.size()) || choosing_) return;
  const size_t index = static_cast<size_t>(controlId - first);
  DeviceMirror* device = Device();
  FunctionArrayBlock* block = Block();
  if (!device || !block) return;
  // A modal dialog runs its own message loop, so ShowDevice or ShowNoDevice can be called before
  // the next call returns; the flag makes them only note that a rebuild is due.
  choosing_ = true;
  ApplyKeyFunctionChoice(Host().Link(), device->TabletHandle, *block, index, command,
                         ModalKeyDialogs(hwnd_, DialogsOf(tab_)));
  choosing_ = false;
  // The device changed while a dialog was open: the controls are rebuilt
  // after this drop-down's command is over.
  if (rebuildDue_) {
    PostMessageW(hwnd_, kRebuildMessage, 0, 0);
    return;
  }
  // A reset reply may hold fewer keys than before.
  ShowAllKeys();
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The block itself is what gets sent, so it is given the tablet's handle first. The save follows
// the reset, and the keys are then read from the block again without rebuilding the controls.
void CKeyTabPage::RestoreDefault() {
  DeviceMirror* device = Device();
  FunctionArrayBlock* block = Block();
  if (!device || !block || choosing_) return;
  block->SetTabletHandle(device->TabletHandle);
  Host().Link().SendResetCategory(*block, -1);
  Host().Link().SendSaveUserSetting(device->TabletHandle);
  ShowAllKeys();
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

HBRUSH CKeyTabPage::OnCtlColor(HDC dc, HWND control, UINT message) {
  if (!panelBrush_) return SettingsPage::OnCtlColor(dc, control, message);
  if (message == WM_CTLCOLORDLG || control == hwnd_) return panelBrush_.Get();
  // A control of ours that answers for itself (a caption) keeps its answer.
  if (HBRUSH own = ui::Dialog::OnCtlColor(dc, control, message)) return own;
  SetBkMode(dc, TRANSPARENT);
  const Rect r = ui::ChildRectInParent(control);
  // Shifts the pattern back by the control's place in the page: for a control at (120, 80) the
  // origin is (-120, -80), so its top left pixel shows the picture's pixel (120, 80).
  SetBrushOrgEx(dc, -r.left, -r.top, nullptr);
  return panelBrush_.Get();
}

LRESULT CKeyTabPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND && panelBrush_) {
    SettingsPage::OnMessage(message, wParam, lParam);
    // A dial's group box paints only its edge and caption, and the picture
    // frame leaves what the box covers to the page: the page lays the panel
    // picture under the frame's whole rectangle, lined up as the frame's.
    const auto dc = reinterpret_cast<HDC>(wParam);
    POINT origin{0, 0};
    // Brush origins are in device units, so the page's corner is converted in case the DC's origin
    // is shifted. The old origin is put back below because the DC belongs to the caller.
    LPtoDP(dc, &origin, 1);
    POINT oldOrigin{};
    SetBrushOrgEx(dc, origin.x, origin.y, &oldOrigin);
    const Rect frame = ui::ChildRectInParent(Item(Ids().PictureFrameId));
    const RECT area{frame.left, frame.top, frame.right, frame.bottom};
    FillRect(dc, &area, panelBrush_.Get());
    SetBrushOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
    return 1;
  }
  if (message == kRebuildMessage) {
    // Cleared before ShowDevice, which sets it again if another choice is running by then;
    // clearing it afterwards would lose that rebuild. The device is asked for now, as it may have
    // changed since the message was posted.
    rebuildDue_ = false;
    if (DeviceMirror* device = Device()) {
      ShowDevice(*device);
    } else {
      DestroyKeyControls();
    }
    return 0;
  }
  return SettingsPage::OnMessage(message, wParam, lParam);
}

}  // namespace corv
