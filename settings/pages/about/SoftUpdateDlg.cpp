#include "settings/pages/about/SoftUpdateDlg.h"

#include <shellapi.h>

#include <algorithm>
#include <vector>

#include "settings/pages/about/InternetFile.h"
#include "settings/res/AboutResourceIds.h"
#include "settings/pages/about/core/UpdateManifest.h"
#include "settings/ui/CaptionDrag.h"
#include "settings/ui/UiText.h"
#include "shared/win/ScopedHandle.h"

namespace corv {
namespace {

constexpr uint32_t kProgressSlot = 1;

std::wstring FromAnsi(const std::string& text) {
  if (text.empty()) return {};
  const int units = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), units);
  return wide;
}

}  // namespace

CSoftUpdate::CSoftUpdate(InstallerTrust& trust) : Dialog(IDD_SOFT_UPDATE), trust_(trust) {}

CSoftUpdate::~CSoftUpdate() { StopDownload(); }

std::wstring CSoftUpdate::InstallerPath() const {
  const std::string version = FormatVersion(offer_.latestVersion).substr(1);
  return offer_.downloadFolder + L"\\OstvaleDriver_Win" + FromAnsi(version) + L".exe";
}

bool CSoftUpdate::OnInitDialog() {
  queue_ = std::make_unique<ui::UiThreadQueue>();
  progress_.Attach(hwnd_, kProgress);
  SetDlgItemTextW(hwnd_, kLabel, ui::LoadUiText(L"soft_update", L"versioninfo").c_str());
  SetDlgItemTextW(hwnd_, kUpdate, ui::LoadUiText(L"soft_update", L"update").c_str());
  SetDlgItemTextW(hwnd_, kCancel, ui::LoadUiText(L"main_window", L"cancel").c_str());

  HWND notes = Item(kNotes);
  SendMessageW(notes, LB_RESETCONTENT, 0, 0);
  const std::wstring detail = ui::LoadUiText(L"soft_update", L"versiondetail");
  for (const std::u16string& line : SplitEscapedLines(std::u16string(detail.begin(), detail.end()))) {
    const std::wstring wide(line.begin(), line.end());
    SendMessageW(notes, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  }
  // A newer version is shown with its notes even when it cannot be
  // installed from here: the user learns of it either way.
  const bool newer = offer_.Newer();
  if (newer) {
    const std::wstring headline = ui::LoadUiText(L"soft_update", L"foundnewversion") + L" " +
                                  FromAnsi(FormatVersion(offer_.latestVersion));
    SetDlgItemTextW(hwnd_, kHeadline, headline.c_str());
    const std::vector<std::string> lines = NumberedNoteLines(offer_.notes);
    for (size_t i = 0; i < lines.size(); ++i) {
      SendMessageW(notes, LB_INSERTSTRING, i, reinterpret_cast<LPARAM>(FromAnsi(lines[i]).c_str()));
    }
  } else {
    SetDlgItemTextW(hwnd_, kHeadline, ui::LoadUiText(L"soft_update", L"lastestversion").c_str());
  }
  EnableWindow(Item(kUpdate), offer_.Installable() && !worker_.joinable());
  const bool noSigner = newer && offer_.signer.empty();
  SetDlgItemTextW(hwnd_, kCannotInstall, noSigner ? ui::LoadUiText(L"soft_update", L"nosigner").c_str() : L"");
  ShowWindow(Item(kCannotInstall), noSigner ? SW_SHOW : SW_HIDE);
  progress_.Show(false);
  cancel_ = false;
  return true;
}

LRESULT CSoftUpdate::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kUpdate:
          StartDownload();
          return 0;
        case kCancel:
        case IDCANCEL:  // Escape and the window's close
          StopDownload();
          EndDialog(IDCANCEL);
          return 0;
      }
      break;
    case WM_NCHITTEST:
      return ui::HitTestDraggingClientArea(hwnd_, lParam);
    case WM_DESTROY:
      StopDownload();
      queue_.reset();
      progress_.Detach();
      break;
  }
  return Dialog::OnMessage(message, wParam, lParam);
}

void CSoftUpdate::StartDownload() {
  if (worker_.joinable() || !queue_ || !offer_.Installable()) return;  // one download at a time
  EnableWindow(Item(kUpdate), FALSE);
  cancel_ = false;
  CreateDirectoryW(offer_.downloadFolder.c_str(), nullptr);
  worker_ = std::thread(&CSoftUpdate::Download, this, FromAnsi(offer_.installerUrl), InstallerPath(),
                        queue_->MakeSender());
}

void CSoftUpdate::StopDownload() {
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
}

void CSoftUpdate::Download(std::wstring url, std::wstring path, ui::UiThreadQueue::Sender ui) {
  InternetFile source;
  bool complete = false;
  if (source.Open(url, true)) {
    const int64_t length = source.ContentLength();
    const int32_t range = length > 0 && length <= INT32_MAX ? static_cast<int32_t>(length) : 0;
    ui.Post([this, range] {
      progress_.SetRange(0, range);
      progress_.SetPos(0);
      progress_.Show(true);
    });
    ScopedHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.valid()) {
      char block[512];
      int64_t total = 0;
      int64_t shown = 0;
      // The bar hears of the download once per thousandth of the file at
      // most, and the UI keeps only the newest position: a fast download
      // never queues more than the window can draw.
      const int64_t step = range > 0 ? std::max<int64_t>(range / 1000, 1) : 64 * 1024;
      const auto showProgress = [&] {
        shown = total;
        const int32_t position = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
        ui.PostLatest(kProgressSlot, [this, position] { progress_.SetPos(position); });
      };
      bool failed = false;
      for (;;) {
        DWORD read = 0;
        if (!source.Read(block, sizeof block, read)) {
          failed = true;
          break;
        }
        if (read == 0 || cancel_) break;
        DWORD written = 0;
        if (!WriteFile(file.get(), block, read, &written, nullptr) || written != read) {
          failed = true;
          break;
        }
        total += read;
        if (total - shown >= step) showProgress();
      }
      if (total != shown) showProgress();
      // A download that stopped short of the stated length is not the installer.
      complete = !failed && !cancel_ && (length < 0 || total == length);
      file.reset();
    }
  }
  source.Close();

  bool started = false;
  if (complete && !cancel_ && !offer_.signer.empty() && trust_.IsTrusted(path, offer_.signer)) {
    started = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr,
                                                      SW_SHOWNORMAL)) > 32;
  }
  // A cancelled, failed or untrusted download leaves nothing behind.
  if (!started) DeleteFileW(path.c_str());
  const bool cancelled = cancel_;
  ui.Post([this, cancelled] {
    if (cancelled) EnableWindow(Item(kUpdate), TRUE);
  });
}

}  // namespace corv
