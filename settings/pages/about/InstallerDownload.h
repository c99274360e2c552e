// One download of the installer, on a thread of its own that may outlive the
// dialog that started it: the thread holds copies of all it needs, reaches
// the dialog only through a UiThreadQueue sender (whose work is dropped once
// the dialog's queue is gone), and has a cancel flag of its own, so that
// opening the dialog again cannot revive a cancelled download. The
// user-interface thread never waits for it; the program's end does, for a
// bounded time (EndInstallerDownloads).
//
// A cancelled download stops before its next block, drops the connection
// without reading the rest of the file, deletes what it wrote and starts
// nothing; one cancelled before the server answered makes no file at all.
// A finished one starts the installer only when its signature names the
// maker and no cancel came while that was checked.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "settings/pages/about/InstallerTrust.h"
#include "settings/ui/UiThreadQueue.h"
#include "shared/win/ScopedHandle.h"

namespace corv {

class InstallerDownload {
 public:
  struct Request {
    std::wstring url;
    std::wstring path;    // the file the installer is written to
    std::wstring signer;  // the maker an installer must be signed by
    std::shared_ptr<InstallerTrust> trust;
    // Starts the checked installer; true when it runs. Empty: the shell's
    // "open" (OpenInstaller).
    std::function<bool(const std::wstring& path)> start;
  };
  // What the dialog hears; run on the UI thread, through the sender.
  struct Listener {
    std::function<void(int32_t length)> started;  // 0 when the server states no length
    std::function<void(int32_t received)> progressed;
  };

  // Starts the thread. A download that is still winding down (previous, may
  // be null) writes the same file: the new thread waits for its end first.
  static std::shared_ptr<InstallerDownload> Start(Request request, ui::UiThreadQueue::Sender ui,
                                                  Listener listener, std::shared_ptr<InstallerDownload> previous);

  InstallerDownload(const InstallerDownload&) = delete;
  InstallerDownload& operator=(const InstallerDownload&) = delete;

  // Any thread; returns at once.
  void Cancel() { SetEvent(cancel_.get()); }
  bool Cancelled() const { return WaitForSingleObject(cancel_.get(), 0) == WAIT_OBJECT_0; }
  // Until the thread has taken its last step.
  bool Running() const { return WaitForSingleObject(ended_.get(), 0) != WAIT_OBJECT_0; }
  // True when the thread ended within timeoutMs.
  bool WaitForEnd(DWORD timeoutMs) const { return WaitForSingleObject(ended_.get(), timeoutMs) == WAIT_OBJECT_0; }

 private:
  InstallerDownload(Request request, ui::UiThreadQueue::Sender ui, Listener listener);
  void Run(std::shared_ptr<InstallerDownload> previous);
  // Writes the whole file; false when cancelled or on any error. created
  // tells whether the file was made.
  bool Fetch(bool& created);

  const Request request_;
  const ui::UiThreadQueue::Sender ui_;
  const Listener listener_;
  ScopedHandle cancel_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  ScopedHandle ended_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

// The program's end: cancels every download still running and gives their
// threads up to timeoutMs in all to delete what they wrote. False when one
// has not ended by then (it is inside a read from a server that stopped
// sending, which ends only at the read's time-out).
bool EndInstallerDownloads(DWORD timeoutMs);

// Opens the file with the shell's "open", shown; true when that started it.
bool OpenInstaller(const std::wstring& path);

}  // namespace corv
