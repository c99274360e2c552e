#include "settings/pages/about/InstallerDownload.h"

#include <shellapi.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "settings/pages/about/HttpFile.h"

namespace corv {
namespace {

constexpr uint32_t kProgressSlot = 1;
constexpr DWORD kBlockBytes = 512;

// The downloads started so far, for the program's end; a download's own
// thread never touches the list.
struct StartedDownloads {
  std::mutex lock;
  std::vector<std::weak_ptr<InstallerDownload>> downloads;
};

StartedDownloads& Started() {
  static StartedDownloads started;
  return started;
}

}  // namespace

InstallerDownload::InstallerDownload(Request request, ui::UiThreadQueue::Sender ui, Listener listener)
    : request_(std::move(request)), ui_(std::move(ui)), listener_(std::move(listener)) {}

std::shared_ptr<InstallerDownload> InstallerDownload::Start(Request request, ui::UiThreadQueue::Sender ui,
                                                            Listener listener,
                                                            std::shared_ptr<InstallerDownload> previous) {
  std::shared_ptr<InstallerDownload> download(
      new InstallerDownload(std::move(request), std::move(ui), std::move(listener)));
  {
    StartedDownloads& started = Started();
    std::lock_guard<std::mutex> guard(started.lock);
    auto& list = started.downloads;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& d) { return d.expired(); }), list.end());
    list.push_back(download);
  }
  // The thread owns the download with whoever else holds it.
  std::thread([download, previous = std::move(previous)]() mutable { download->Run(std::move(previous)); })
      .detach();
  return download;
}

void InstallerDownload::Run(std::shared_ptr<InstallerDownload> previous) {
  // Even when cancelled meanwhile: this one's end then still means the
  // previous one has ended, so a download started after this one never
  // writes the file beside it.
  if (previous) {
    WaitForSingleObject(previous->ended_.get(), INFINITE);
    previous.reset();
  }
  bool created = false;
  const bool complete = !Cancelled() && Fetch(created);
  bool started = false;
  if (complete && !Cancelled() && !request_.signer.empty() && request_.trust &&
      request_.trust->IsTrusted(request_.path, request_.signer)) {
    // The check hashes the whole file and builds the certificate chain,
    // which can take seconds: a Cancel that closed the dialog meanwhile, or
    // the program's end, still holds.
    if (!Cancelled()) started = request_.start ? request_.start(request_.path) : OpenInstaller(request_.path);
  }
  // A cancelled, failed or untrusted download leaves nothing behind; a file
  // it never made may be another download's.
  if (created && !started) DeleteFileW(request_.path.c_str());
  SetEvent(ended_.get());
}

bool InstallerDownload::Fetch(bool& created) {
  HttpFile source;
  if (!source.Open(request_.url)) return false;
  // Cancelled while the server was answering: no file, and no read that may
  // wait for a server that has stopped sending.
  if (Cancelled()) return false;
  const int64_t length = source.ContentLength();
  const int32_t range = length > 0 && length <= INT32_MAX ? static_cast<int32_t>(length) : 0;
  ui_.Post([started = listener_.started, range] {
    if (started) started(range);
  });
  ScopedHandle file(CreateFileW(request_.path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return false;
  created = true;

  char block[kBlockBytes];
  int64_t total = 0;
  int64_t shown = 0;
  // The bar hears of the download once per thousandth of the file at most,
  // and the UI keeps only the newest position: a fast download never queues
  // more than the window can draw.
  const int64_t step = range > 0 ? std::max<int64_t>(range / 1000, 1) : 64 * 1024;
  const auto showProgress = [&] {
    shown = total;
    const int32_t received = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
    ui_.PostLatest(kProgressSlot, [progressed = listener_.progressed, received] {
      if (progressed) progressed(received);
    });
  };
  bool failed = false;
  // Stops before a read that may wait for the server, and before writing a
  // block that arrived after the cancel.
  while (!Cancelled()) {
    DWORD read = 0;
    if (!source.Read(block, sizeof block, read)) {
      failed = true;
      break;
    }
    if (read == 0 || Cancelled()) break;
    DWORD written = 0;
    if (!WriteFile(file.get(), block, read, &written, nullptr) || written != read) {
      failed = true;
      break;
    }
    total += read;
    if (total - shown >= step) showProgress();
  }
  // A cancelled download drops the connection here, before the rest of the
  // body arrives.
  source.Close();
  if (total != shown) showProgress();
  // A download that stopped short of the stated length is not the installer.
  return !failed && !Cancelled() && (length < 0 || total == length);
}

bool OpenInstaller(const std::wstring& path) {
  return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) >
         32;
}

bool EndInstallerDownloads(DWORD timeoutMs) {
  std::vector<std::shared_ptr<InstallerDownload>> running;
  {
    StartedDownloads& started = Started();
    std::lock_guard<std::mutex> guard(started.lock);
    for (const auto& weak : started.downloads)
      if (auto download = weak.lock()) running.push_back(std::move(download));
  }
  for (const auto& download : running) download->Cancel();
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  bool ended = true;
  for (const auto& download : running) {
    const ULONGLONG now = GetTickCount64();
    ended = download->WaitForEnd(now < end ? static_cast<DWORD>(end - now) : 0) && ended;
  }
  return ended;
}

}  // namespace corv
