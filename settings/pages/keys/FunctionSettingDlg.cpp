#include "settings/pages/keys/FunctionSettingDlg.h"

#include <algorithm>

#include "settings/core/DesignScale.h"
#include "settings/core/DeviceMirror.h"
#include "settings/pages/keys/SelectApplicationDlg.h"
#include "settings/res/ResourceIds.h"
#include "settings/ui/FontFace.h"
#include "settings/ui/OwnedIcon.h"
#include "settings/ui/Screen.h"
#include "settings/ui/UiText.h"
#include "shared/core/SettingsLink.h"
#include "shared/core/WireText.h"
#include "shared/win/WideText.h"

namespace corv {

namespace {

constexpr uint32_t kPageBackground = 188;
constexpr uint32_t kPreviousPicture = 197;
constexpr uint32_t kNextPicture = 196;
constexpr uint32_t kRemovePicture = 183;
constexpr uint32_t kAddPicture = 156;
constexpr int kIconSize = 32;
// A click on the strip is taken after the list view's own handling is over:
// taking it rebuilds the strip's items.
constexpr UINT kStripClickedMessage = WM_USER + 111;

const wchar_t* CaptionKeyOf(KeyTab tab) {
  switch (tab) {
    case KeyTab::Hotkey: return L"tab_hotkey";
    case KeyTab::Softkey: return L"tab_softkey";
    case KeyTab::Dial: return L"tab_dial";
    case KeyTab::Touch: break;
  }
  return L"tab_touch";
}

}  // namespace

CFunctionSettingDlg::CFunctionSettingDlg(PageHost& host, ProcessSource& processes)
    : SettingsPage(IDD_FUNCTION_PAGE, kPageBackground, host,
                   {{kNoKeysText, L"function_window", L"noShortcutKey"}}),
      processes_(processes),
      hotkeyPage_(host),
      softkeyPage_(host),
      dialPage_(host),
      touchPage_(host) {}

CKeyTabPage& CFunctionSettingDlg::PageOf(KeyTab tab) {
  switch (tab) {
    case KeyTab::Hotkey: return hotkeyPage_;
    case KeyTab::Softkey: return softkeyPage_;
    case KeyTab::Dial: return dialPage_;
    case KeyTab::Touch: break;
  }
  return touchPage_;
}

void CFunctionSettingDlg::SkinButton(ui::CCustomButton& button, int id, uint32_t picture) {
  button.Attach(hwnd_, id);
  button.skin.normalImageId = picture;
  button.skin.highlightedImageId = picture;
  button.skin.backgroundId = kPageBackground;
  button.LoadSkin(false, true);
}

bool CFunctionSettingDlg::OnInitDialog() {
  SettingsPage::OnInitDialog();
  SkinButton(previousButton_, kPrevious, kPreviousPicture);
  SkinButton(nextButton_, kNext, kNextPicture);
  SkinButton(removeButton_, kRemove, kRemovePicture);
  SkinButton(addButton_, kAdd, kAddPicture);
  previousButton_.onClick = [this] { ShowPreviousProfile(); };
  nextButton_.onClick = [this] { ShowNextProfile(); };
  removeButton_.onClick = [this] { RemoveProfile(); };
  addButton_.onClick = [this] { AddProfile(); };

  noKeysText_.Attach(hwnd_, kNoKeysText);
  noKeysText_.fontSize = 20.0f;
  noKeysText_.SetCaptionColor(RGB(0, 0, 0));

  // Until the first device the tabs read: express keys, dials, touch, soft
  // keys.
  tabs_.Attach(hwnd_, kTabs);
  tabs_.onSelectionChanged = [this](int index) { ShowTab(index); };
  tabs_.RemoveAllTabs();
  const std::pair<KeyTab, int> initial[] = {
      {KeyTab::Hotkey, 0}, {KeyTab::Softkey, 3}, {KeyTab::Dial, 1}, {KeyTab::Touch, 2}};
  for (const auto& [tab, index] : initial) tabs_.InsertTab(index, ui::LoadUiText(L"function_window", CaptionKeyOf(tab)));
  shownTabs_ = {KeyTab::Hotkey, KeyTab::Dial, KeyTab::Touch, KeyTab::Softkey};

  // The key tabs sit in the tab control's page area.
  RECT area{};
  GetClientRect(tabs_.Handle(), &area);
  const ScreenSize screen = ui::PrimaryScreenSize();
  area.left += ScaleDesignX(2, screen);
  area.top += ScaleDesignY(22, screen);
  area.right -= ScaleDesignX(2, screen);
  area.bottom -= ScaleDesignY(2, screen);
  for (KeyTab tab : {KeyTab::Hotkey, KeyTab::Softkey, KeyTab::Dial, KeyTab::Touch}) {
    CKeyTabPage& page = PageOf(tab);
    if (!page.CreateModeless(tabs_.Handle())) continue;
    MoveWindow(page.Handle(), area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
    page.ScaleChildren();
    ShowWindow(page.Handle(), tab == KeyTab::Hotkey ? SW_SHOW : SW_HIDE);
  }
  tabs_.Select(0);

  strip_.Attach(hwnd_, kStrip);
  strip_.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  // Captions in a font small enough that a word fits the share of the
  // strip each profile gets.
  stripFont_.Reset(ui::CreateFaceFont(ScaleDesignY(10, screen), ui::kUiFaceName));
  SendMessageW(strip_.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(stripFont_.Get()), FALSE);
  strip_.images.Create(kIconSize, kIconSize, ILC_COLOR32 | ILC_MASK, 4, 4);
  strip_.ShowImages();
  strip_.onClick = [this](int) { PostMessageW(hwnd_, kStripClickedMessage, 0, 0); };
  return true;
}

std::wstring CFunctionSettingDlg::ProfileCaption(const DeviceMirror& device, size_t profile) const {
  if (profile == 0)
    return ui::LoadUiText(L"function_window", device.Profiles.size() >= 2 ? L"others" : L"allapp");
  return ToWide(ReadWireText(device.Profiles[profile]->Entry.Name, kAppNameUnits));
}

void CFunctionSettingDlg::FillStrip(DeviceMirror& device) {
  strip_.RemoveAllItems();
  strip_.images.Create(kIconSize, kIconSize, ILC_COLOR32 | ILC_MASK, 4, 4);
  strip_.ShowImages();
  const size_t current = device.CurrentProfile;
  firstShown_ = corv::FirstShownProfile(current);
  // The strip does not scroll: the profiles shown share its width equally,
  // so even the most a tablet holds all fit; fewer get room for longer
  // names (a quarter of the strip at most).
  const size_t shown = device.Profiles.size() - std::min(firstShown_, device.Profiles.size());
  const int shares = static_cast<int>(std::clamp<size_t>(shown, 4, kMaxAppProfiles));
  RECT stripArea{};
  GetClientRect(strip_.Handle(), &stripArea);
  ListView_SetIconSpacing(strip_.Handle(), stripArea.right / shares, stripArea.bottom);
  // The strip does not scroll: it shows from the first profile on as many
  // as fit.
  for (size_t profile = firstShown_; profile < device.Profiles.size(); ++profile) {
    ui::OwnedIcon shellIcon;
    HICON icon = nullptr;
    if (profile == 0) {
      icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_ALL_APPLICATIONS));
    } else {
      const std::u16string path = ReadWireText(device.Profiles[profile]->Entry.FullPath, kAppFullPathUnits);
      shellIcon = ui::ShellFileIcon(ToWide(path));
      icon = shellIcon.Get();
    }
    // A program file that is gone shows the system's program icon, so every
    // item keeps the image of its own index.
    if (!icon) icon = LoadIconW(nullptr, IDI_APPLICATION);
    const int index = static_cast<int>(profile - firstShown_);
    const int image = strip_.images.AddIcon(icon);
    strip_.InsertItem(index, ProfileCaption(device, profile), image);
  }
  strip_.Select(static_cast<int>(current - firstShown_));
  // The strip takes the keyboard only while the page is in front.
  if (IsWindowVisible(hwnd_)) SetFocus(strip_.Handle());
}

void CFunctionSettingDlg::BuildTabs(DeviceMirror& device) {
  tabs_.RemoveAllTabs();
  const KeyCounts counts{device.CoreInfo.HotkeyCount, device.CoreInfo.SoftkeyCount, device.CoreInfo.DialCount,
                         device.CoreInfo.TouchCount};
  shownTabs_ = KeyTabOrder(counts, device.Info.ProductId);
  for (KeyTab tab : {KeyTab::Hotkey, KeyTab::Softkey, KeyTab::Dial, KeyTab::Touch}) {
    CKeyTabPage& page = PageOf(tab);
    const bool shown = std::find(shownTabs_.begin(), shownTabs_.end(), tab) != shownTabs_.end();
    if (!shown) {
      // No page keeps a mirror it does not show.
      page.SetDevice(nullptr);
      ShowWindow(page.Handle(), SW_HIDE);
      continue;
    }
    tabs_.InsertTab(tabs_.Count(), ui::LoadUiText(L"function_window", CaptionKeyOf(tab)));
    page.SetDevice(&device);
  }
  const bool hasKeys = !shownTabs_.empty();
  for (HWND control : {tabs_.Handle(), previousButton_.Handle(), nextButton_.Handle(), removeButton_.Handle(),
                       addButton_.Handle(), strip_.Handle()}) {
    ShowWindow(control, hasKeys ? SW_SHOW : SW_HIDE);
  }
  noKeysText_.Show(!hasKeys);
  if (!hasKeys) return;
  tabs_.Select(0);
  ShowTab(0);
}

void CFunctionSettingDlg::ShowTab(int index) {
  if (index < 0 || static_cast<size_t>(index) >= shownTabs_.size()) return;
  const KeyTab chosen = shownTabs_[static_cast<size_t>(index)];
  for (KeyTab tab : {KeyTab::Hotkey, KeyTab::Softkey, KeyTab::Dial, KeyTab::Touch}) {
    ShowWindow(PageOf(tab).Handle(), tab == chosen ? SW_SHOW : SW_HIDE);
  }
}

void CFunctionSettingDlg::ShowDevice(DeviceMirror& device) {
  device.CurrentProfile =
      static_cast<uint32_t>(std::min<size_t>(device.CurrentProfile, LastProfileIndex(device.Profiles.size())));
  noKeysText_.SetCaptionText(ui::LoadUiText(L"function_window", L"noShortcutKey").c_str());
  FillStrip(device);
  const ProfileButtons buttons = ProfileButtonStates(device.Profiles.size(), device.CurrentProfile);
  previousButton_.Enable(buttons.Previous);
  nextButton_.Enable(buttons.Next);
  removeButton_.Enable(buttons.Remove);
  addButton_.Enable(buttons.Add);
  BuildTabs(device);
}

void CFunctionSettingDlg::ShowNoDevice() {
  for (KeyTab tab : {KeyTab::Hotkey, KeyTab::Softkey, KeyTab::Dial, KeyTab::Touch}) PageOf(tab).SetDevice(nullptr);
  strip_.RemoveAllItems();
  tabs_.RemoveAllTabs();
  shownTabs_.clear();
}

void CFunctionSettingDlg::ShowProfile(size_t profile) {
  DeviceMirror* device = Device();
  if (!device || profile >= device->Profiles.size()) return;
  device->CurrentProfile = static_cast<uint32_t>(profile);
  SetDevice(device);
}

void CFunctionSettingDlg::ShowPreviousProfile() {
  DeviceMirror* device = Device();
  if (device && device->CurrentProfile >= 1) ShowProfile(device->CurrentProfile - 1);
}

void CFunctionSettingDlg::ShowNextProfile() {
  DeviceMirror* device = Device();
  if (device && device->CurrentProfile < LastProfileIndex(device->Profiles.size()))
    ShowProfile(device->CurrentProfile + 1);
}

void CFunctionSettingDlg::RemoveProfile() {
  DeviceMirror* device = Device();
  if (!device || device->CurrentProfile < 1) return;
  const size_t removed = device->CurrentProfile;
  if (!device->RemoveApplicationProfile(removed)) return;
  // Saved at once: otherwise the service's file keeps the profile, and it
  // comes back with the service's next start.
  Host().Link().SendSaveUserSetting(device->TabletHandle);
  device->CurrentProfile = static_cast<uint32_t>(std::min(removed, LastProfileIndex(device->Profiles.size())));
  SetDevice(device);
}

void CFunctionSettingDlg::AddProfile() {
  DeviceMirror* device = Device();
  if (!device || adding_ || device->Profiles.size() >= kMaxAppProfiles) return;
  adding_ = true;
  CSelectApplicationDlg chooser(processes_);
  const INT_PTR result = chooser.RunModal(GetAncestor(hwnd_, GA_ROOT));
  adding_ = false;
  // Another tablet, or none, while the chooser was open: nothing to add to.
  if (result != IDOK || Device() != device) return;
  // A refused choice (nothing picked, a program that has its profile) adds
  // nothing; the strip moves to the last profile all the same.
  device->AddApplicationProfile(chooser.Chosen());
  device->CurrentProfile = static_cast<uint32_t>(LastProfileIndex(device->Profiles.size()));
  SetDevice(device);
}

void CFunctionSettingDlg::OnStripClicked() {
  DeviceMirror* device = Device();
  if (!device) return;
  const int selected = strip_.Selected();
  if (selected < 0) {
    strip_.Select(static_cast<int>(device->CurrentProfile - firstShown_));
    return;
  }
  ShowProfile(static_cast<size_t>(selected) + firstShown_);
}

LRESULT CFunctionSettingDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kStripClickedMessage) {
    OnStripClicked();
    return 0;
  }
  return SettingsPage::OnMessage(message, wParam, lParam);
}

}  // namespace corv
