/*
 * Shows an update offer and runs its download from the dialog. Opening the dialog creates the UI
 * queue, fills the texts from offer_ and enables the update button only for an installable offer.
 * Pressing it hands copies of the request to a worker thread, whose progress comes back through
 * the queue to the progress bar. Cancelling, destroying the window and destroying the object all
 * go through the same cancel call, and none of them waits for the thread. The offer must be set
 * before the dialog is run.
 */
#include "settings/pages/about/SoftUpdateDlg.h"

#include <vector>

#include "settings/res/AboutResourceIds.h"
#include "settings/pages/about/core/UpdateManifest.h"
#include "settings/ui/CaptionDrag.h"
#include "settings/ui/UiText.h"

namespace corv {
namespace {

// Converts from the system's ANSI code page in two passes, the first only measuring. The explicit
// size means no terminating null is counted or written, and empty text returns early because the
// API rejects a zero length.
std::wstring FromAnsi(const std::string& text) {
  if (text.empty()) return {};
  const int units = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), units);
  return wide;
}

}  // namespace

CSoftUpdate::CSoftUpdate(std::shared_ptr<InstallerTrust> trust, std::function<bool(const std::wstring&)> start)
    : Dialog(IDD_SOFT_UPDATE), trust_(std::move(trust)), start_(std::move(start)) {}

CSoftUpdate::~CSoftUpdate() { CancelDownload(); }

std::wstring CSoftUpdate::InstallerPath() const {
  const std::string version = FormatVersion(offer_.latestVersion).substr(1);
  return offer_.downloadFolder + L"\\OstvaleDriver_Win" + FromAnsi(version) + L".exe";
}

bool CSoftUpdate::OnInitDialog() {
  // A fresh queue for each run, since WM_DESTROY drops the old one; StartDownload refuses to work
  // without it.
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
      // Inserting at i puts the notes above the detail lines already listed: details A and B with
      // two notes read 1, 2, A, B.
      SendMessageW(notes, LB_INSERTSTRING, i, reinterpret_cast<LPARAM>(FromAnsi(lines[i]).c_str()));
    }
  } else {
    SetDlgItemTextW(hwnd_, kHeadline, ui::LoadUiText(L"soft_update", L"lastestversion").c_str());
  }
  EnableWindow(Item(kUpdate), offer_.Installable() && !DownloadUnderway());
  const bool noSigner = newer && offer_.signer.empty();
  SetDlgItemTextW(hwnd_, kCannotInstall, noSigner ? ui::LoadUiText(L"soft_update", L"nosigner").c_str() : L"");
  ShowWindow(Item(kCannotInstall), noSigner ? SW_SHOW : SW_HIDE);
  progress_.Show(false);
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
        // Shares the Cancel button's path, so the download is told to stop before the dialog ends.
        case IDCANCEL:  // Escape and the window's close
          CancelDownload();
          EndDialog(IDCANCEL);
          return 0;
      }
      break;
    case WM_NCHITTEST:
      return ui::HitTestDraggingClientArea(hwnd_, lParam);
    case WM_DESTROY:
      CancelDownload();
      // The listeners capture this, so the queue must go before the progress bar is detached: work
      // still waiting in it is then dropped instead of reaching a dead window.
      queue_.reset();
      progress_.Detach();
      break;
  }
  return Dialog::OnMessage(message, wParam, lParam);
}

void CSoftUpdate::StartDownload() {
  // One at a time: a cancelled one that still winds down is waited for on
  // the new one's thread.
  if (!queue_ || !offer_.Installable() || DownloadUnderway()) return;
  EnableWindow(Item(kUpdate), FALSE);
  // Fails harmlessly when the folder exists. If it cannot be made, the download fails later on
  // creating its file.
  CreateDirectoryW(offer_.downloadFolder.c_str(), nullptr);
  InstallerDownload::Listener listener;
  listener.started = [this](int32_t length) {
    progress_.SetRange(0, length);
    progress_.SetPos(0);
    progress_.Show(true);
  };
  listener.progressed = [this](int32_t received) { progress_.SetPos(received); };
  // The braces fill Request by position: url, path, signer, trust, start. The last argument is
  // still the earlier download, copied before the assignment replaces it, so the new thread can
  // wait for that one to release the file.
  download_ = InstallerDownload::Start({FromAnsi(offer_.installerUrl), InstallerPath(), offer_.signer, trust_, start_},
                                       queue_->MakeSender(), std::move(listener), download_);
}

void CSoftUpdate::CancelDownload() {
  if (download_) download_->Cancel();
}

// A cancelled download stops counting at once, even while its thread runs on, so a reopened dialog
// can offer the button immediately. download_ stays set for the next start to wait on.
bool CSoftUpdate::DownloadUnderway() const { return download_ && download_->Running() && !download_->Cancelled(); }

}  // namespace corv
