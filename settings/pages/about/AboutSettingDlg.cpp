/*
 * Draws the about page and runs the update check, the diagnose tool and the forum link from its
 * commands. A check starts from the button or the timer: a worker thread reads and parses the
 * manifest, then posts a closure through queue_ that stores the version, installer address and
 * notes, which RunUpdateDialog copies into its offer. The update settings are read once, in the
 * constructor, and without them no check runs. The queue is made in OnInitDialog and given up on
 * WM_DESTROY, where the worker is joined as well.
 */
#include "settings/pages/about/AboutSettingDlg.h"

#include <shellapi.h>
#include <shlobj.h>

#include "settings/pages/about/InternetFile.h"
#include "settings/pages/about/core/UpdateManifest.h"
#include "settings/res/ResourceIds.h"
#include "settings/ui/UiText.h"
#include "settings/ui/skin/PngResource.h"
#include "shared/win/ProgramFolder.h"
#include "shared/win/ScopedHandle.h"

namespace corv {
namespace {

constexpr uint32_t kPageBackground = 188;
constexpr UINT kLogoPicture = 178;

std::wstring FromUtf8(const std::string& text) {
  if (text.empty()) return {};
  // The first call only measures, the second fills the string. A failed measurement gives zero
  // units and so an empty result.
  const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(units > 0 ? units : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), units);
  return wide;
}

std::wstring RoamingFolder() {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
  return path;
}

}  // namespace

bool LoadUpdateSettings(const std::wstring& programFolder, UpdateSettings& settings) {
  const std::wstring path = programFolder + L"\\res\\update.ini";
  ScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return false;
  // One read of at most 4096 bytes reaches the parser, so every setting the program needs has to
  // stand within that part of the file.
  char buffer[4096];
  DWORD read = 0;
  if (!ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr)) return false;
  return ParseUpdateSettings(std::string_view(buffer, read), settings);
}

CAboutSettingDlg::CAboutSettingDlg(PageHost& host) : CAboutSettingDlg(host, ProgramFolder()) {}

CAboutSettingDlg::CAboutSettingDlg(PageHost& host, const std::wstring& programFolder)
    : SettingsPage(IDD_ABOUT_PAGE, kPageBackground, host),
      diagnoseTool_(InstallFolders::ForThisSystem()) {
  settingsLoaded_ = LoadUpdateSettings(programFolder, settings_);
}

CAboutSettingDlg::~CAboutSettingDlg() { WaitForCheck(); }

bool CAboutSettingDlg::OnInitDialog() {
  SettingsPage::OnInitDialog();
  // CheckForUpdate takes its sender from this queue and starts no worker while there is none, so
  // it is made before the timer or a button can ask for a check.
  queue_ = std::make_unique<ui::UiThreadQueue>();
  ui::LoadPngResource(kLogoPicture, logo_);

  version_.Attach(hwnd_, kVersion);
  version_.fontSize = 20.0f;
  version_.SetCaptionColor(RGB(0, 0, 0));
  const std::string digits = FormatVersion(kProgramVersion);
  // Spaces, not tabs: the caption draws a tab as the face's glyph for it,
  // which most faces show as an empty box.
  const std::wstring versionText = ui::LoadUiText(L"about_window", L"versioninfo") + L"   " +
                                   std::wstring(digits.begin(), digits.end());
  version_.SetCaptionText(versionText.c_str());
  ShowWindow(Item(kHidden), SW_HIDE);
  EnableWindow(Item(kForum), FALSE);

  for (auto [button, id, key] : {std::tuple{&checkButton_, kCheckUpdate, L"checkupdate"},
                                 std::tuple{&diagnoseButton_, kDiagnose, L"diagnosetool"}}) {
    button->Attach(hwnd_, id);
    button->skin.backgroundId = kPageBackground;
    button->skin.text = ui::LoadUiText(L"about_window", key);
    button->skin.normalTextColor = RGB(0, 0, 255);
    button->skin.highlightedTextColor = RGB(0, 0, 255);
    button->skin.textOffset = 0;
    button->LoadSkin(false, true);
  }
  notice_.Attach(hwnd_, kNotice);
  notice_.SetCaptionColor(RGB(0, 0, 0));
  notice_.SetCaptionText(ui::LoadUiText(L"about_window", L"copyright").c_str());
  status_.Attach(hwnd_, kStatusLine);
  status_.fontSize = 20.0f;
  // SetConnectionStatus may have run before the caption was attached; it then kept only the flag,
  // and the colour is taken from that flag here.
  status_.SetCaptionColor(connected_ ? RGB(0, 0, 0) : RGB(255, 0, 0));

  // The period of 7200000 ms is 7200 s, or two hours. The first tick comes after a full period, so
  // opening the page starts no check by itself.
  SetTimer(hwnd_, kCheckTimer, kCheckPeriodMs, nullptr);
  CenterControls();
  return true;
}

void CAboutSettingDlg::CenterControls() {
  RECT page;
  GetClientRect(hwnd_, &page);
  for (int id : {kLogo, kVersion, kNotice, kDiagnose, kStatusLine}) {
    HWND control = Item(id);
    if (!control) continue;
    RECT rect;
    GetWindowRect(control, &rect);
    // The two corners of the rectangle are converted together from screen to page coordinates,
    // because SetWindowPos places a child relative to its parent. On a page 400 wide, a control
    // 100 wide then goes to 200 - 50 = 150, with its top unchanged.
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&rect), 2);
    const int width = rect.right - rect.left;
    SetWindowPos(control, nullptr, page.right / 2 - width / 2, rect.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CAboutSettingDlg::SetConnectionStatus(bool connected, const std::wstring& text) {
  connected_ = connected;
  if (!status_.Handle()) return;
  status_.SetCaptionColor(connected ? RGB(0, 0, 0) : RGB(255, 0, 0));
  status_.SetCaptionText(text.c_str());
}

HBRUSH CAboutSettingDlg::OnCtlColor(HDC dc, HWND control, UINT message) {
  HBRUSH brush = SettingsPage::OnCtlColor(dc, control, message);
  if (control && control == status_.Handle()) return brush;
  HWND logo = Item(kLogo);
  if (logo && logo_ && control == logo) {
    RECT rect;
    GetClientRect(logo, &rect);
    ui::DrawPictureStretched(dc, *logo_, 0, 0, rect.right, rect.bottom, true);
    // The picture is already drawn into the control's context; a hollow brush keeps the background
    // fill from painting over it.
    return static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
  }
  return brush;
}

LRESULT CAboutSettingDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam == kCheckTimer) {
        CheckForUpdate(false);
        return 0;
      }
      break;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kCheckUpdate:
          CheckForUpdate(true);
          return 0;
        case kDiagnose:
          RunDiagnoseTool();
          return 0;
        case kForum:
          OpenForum();
          return 0;
      }
      break;
    case WM_DESTROY:
      KillTimer(hwnd_, kCheckTimer);
      queue_.reset();
      // The worker's closure holds this page's pointer, so the thread must end before the page
      // does. The wait can last as long as the read in progress. The destructor's own call then
      // finds nothing left to join.
      WaitForCheck();
      break;
  }
  return SettingsPage::OnMessage(message, wParam, lParam);
}

void CAboutSettingDlg::CheckForUpdate(bool openDialog) {
  // A check the user asked for still opens the dialog, with the values known so far; a timer check
  // ends silently.
  if (!settingsLoaded_ || !queue_) {
    if (openDialog) RunUpdateDialog();
    return;
  }
  if (checking_) return;
  // The previous worker has posted its result but its thread object is still joinable, and
  // assigning over a joinable std::thread terminates the program.
  WaitForCheck();
  checking_ = true;
  // The address and the sender are captured by value, so the worker reads no page member; the
  // members change only in the closure it posts.
  checker_ = std::thread([this, url = FromUtf8(settings_.manifestUrl), ui = queue_->MakeSender(), openDialog] {
    std::string text;
    UpdateManifest manifest;
    // Any internet error or malformed manifest keeps the values as they are.
    const bool read = ReadInternetText(url, kMaxUpdateManifestBytes, text) && ParseUpdateManifest(text, manifest);
    ui.Post([this, read, manifest = std::move(manifest), openDialog] {
      checking_ = false;
      if (read) {
        latestVersion_ = manifest.version;
        installerUrl_ = manifest.installerUrl;
        notes_ = manifest.notes;
      }
      if (openDialog) RunUpdateDialog();
    });
  });
}

void CAboutSettingDlg::WaitForCheck() {
  if (checker_.joinable()) checker_.join();
}

// The offer starts from the program's own version with no address or notes, and after a successful
// check carries the last manifest read. A later failed check leaves that one in place.
void CAboutSettingDlg::RunUpdateDialog() {
  if (updateDialog_.Handle()) return;
  UpdateOffer offer;
  offer.ownVersion = kProgramVersion;
  offer.latestVersion = latestVersion_;
  offer.installerUrl = installerUrl_;
  offer.notes = notes_;
  offer.signer = FromUtf8(settings_.signer);
  offer.downloadFolder = RoamingFolder() + L"\\Ostvale";
  updateDialog_.SetOffer(std::move(offer));
  updateDialog_.RunModal(GetAncestor(hwnd_, GA_ROOT));
}

void CAboutSettingDlg::RunDiagnoseTool() {
  if (diagnoseTool_.Handle()) return;
  if (diagnoseTool_.RunModal(GetAncestor(hwnd_, GA_ROOT)) == IDOK && onWintabReplaced) onWintabReplaced();
}

void CAboutSettingDlg::OpenForum() {
  // Only a web address is handed to the shell.
  if (!settingsLoaded_ || settings_.forumUrl.rfind("https://", 0) != 0) return;
  ShellExecuteW(nullptr, L"open", FromUtf8(settings_.forumUrl).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace corv
