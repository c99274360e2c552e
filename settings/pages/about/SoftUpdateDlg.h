// The update dialog: shows the newest version and its notes, downloads the
// installer on a worker thread with a progress bar, and starts it only when
// its signature verifies and names the maker. A newer version without an
// installer address, or a program that names no maker to check installers
// against, is shown with the download off (the latter says why). Every way
// of closing the dialog cancels the download and closes at once; the
// download winds down on its own thread, deleting the partial file. One
// download runs at a time: one started while a cancelled one still winds
// down waits for it on its own thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "settings/pages/about/InstallerDownload.h"
#include "settings/pages/about/InstallerTrust.h"
#include "settings/ui/Dialog.h"
#include "settings/ui/ProgressBar.h"
#include "settings/ui/UiThreadQueue.h"

namespace corv {

struct UpdateOffer {
  int32_t ownVersion = 0;
  int32_t latestVersion = 0;
  std::string installerUrl;   // from the manifest
  std::string notes;          // from the manifest
  std::wstring signer;        // the maker's name an installer must be signed by; empty: none is started
  std::wstring downloadFolder;  // where the installer is written

  bool Newer() const { return latestVersion > ownVersion; }
  bool Installable() const { return Newer() && !installerUrl.empty() && !signer.empty(); }
};

class CSoftUpdate : public ui::Dialog {
 public:
  static constexpr int kHeadline = 1203;
  static constexpr int kLabel = 1202;
  static constexpr int kNotes = 1204;
  static constexpr int kProgress = 1276;
  static constexpr int kUpdate = 1205;
  static constexpr int kCancel = 1206;
  static constexpr int kCannotInstall = 1207;  // why a newer version cannot be installed

  // start: how a checked installer is started; empty: the shell's "open".
  explicit CSoftUpdate(std::shared_ptr<InstallerTrust> trust,
                       std::function<bool(const std::wstring& path)> start = {});
  // Cancels the download without waiting for it.
  ~CSoftUpdate() override;

  // Set before each run.
  void SetOffer(UpdateOffer offer) { offer_ = std::move(offer); }
  // The file the installer is downloaded to.
  std::wstring InstallerPath() const;

 protected:
  bool OnInitDialog() override;
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void StartDownload();
  // Returns at once; the download deletes what it wrote on its own thread.
  void CancelDownload();
  // A download of this dialog runs and was not cancelled.
  bool DownloadUnderway() const;

  const std::shared_ptr<InstallerTrust> trust_;
  const std::function<bool(const std::wstring& path)> start_;
  UpdateOffer offer_;
  ui::ProgressBar progress_;
  std::unique_ptr<ui::UiThreadQueue> queue_;
  // The latest download started here; it may run on after the dialog closed.
  std::shared_ptr<InstallerDownload> download_;
};

}  // namespace corv
