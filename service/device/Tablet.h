// One connected tablet: its description, settings, profiles, report queue
// and processing thread. Owns its connection (and so its read thread).
//
// The description and settings have one writer at a time: whoever holds the
// tablet-list lock (the settings server, the window thread on a display
// change or resume) or builds the tablet before it is listed. After every
// change that writer publishes them, resolved, as an immutable snapshot; the
// processing thread reads only the snapshot, one per report.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include <memory>

#include "service/Thread.h"
#include "service/device/ReportHandoff.h"
#include "service/device/UsbConnection.h"
#include "service/keys/core/ApplicationProfile.h"
#include "service/keys/core/KeyDispatcher.h"
#include "service/pen/core/PenContext.h"
#include "service/pen/core/PenState.h"
#include "service/pen/core/PointerHold.h"
#include "service/device/core/ReportQueue.h"
#include "service/device/core/SnapshotSlot.h"
#include "service/core/TabletState.h"
#include "service/store/SettingsStore.h"
#include "shared/win/ScopedHandle.h"

namespace corv {

class TabletKeyHost;
class TabletReportSink;

class CTablet : public CThread, public ReportReceiver {
 public:
  // Takes the opened connection and queries the device. Device I/O only: it
  // needs no lock and takes none.
  explicit CTablet(CUsbConnection* connection);
  // Stops both threads, waits for them and frees the connection.
  ~CTablet() override;

  // With the tablet-list lock held, after a successful query: loads the
  // tablet's settings, publishes them and starts its read and processing
  // threads. A tablet whose query failed keeps its defaults and gets no
  // threads.
  void Activate();
  bool QuerySucceeded() const { return m_QueryResult == 0; }
  // Asks the read and processing threads to end and returns at once; the
  // processing thread lets go of every key and button the tablet holds
  // before it ends.
  void RequestStop();
  // Waits for both threads, at most timeoutMs; true when both have ended.
  bool WaitForThreads(DWORD timeoutMs = INFINITE);

  // The processing thread: takes the queued reports in order.
  void Run() override;

  // The read thread's sink: queues the first 16 bytes of a report; -1 for no bytes.
  int PushReport(const uint8_t* bytes, size_t length);
  // The connection's report, queued unless the tablet is stopping.
  void ReceiveReport(const uint8_t* bytes, size_t length) override;

  // Reads the device description and sends the mode commands; 0 or -1..-6.
  // After a resume (list lock held) the recorded mode follows the tablet's.
  int QueryDeviceInfo();

  // Resolves the settings against the current monitor tables and publishes
  // them for the report path. Called by the writer (list lock held).
  // False when there are no monitor tables yet (nothing was resolved).
  bool PublishState();
  // The snapshot last published (for readers other than the report path).
  std::shared_ptr<const TabletSnapshot> State() const { return m_State.Load(); }
  TabletKeyHost& KeyHost() { return *m_KeyHost; }
  // The fields the settings store loads and saves (list lock held).
  TabletSettingsFields SettingsFields() {
    return {m_Device, m_Settings, m_Profiles, m_ProfileLock, m_SettingsLoaded};
  }

  std::atomic<int32_t> m_Stop{0};
  CUsbConnection* m_Connection;
  uint64_t m_Handle;  // names the tablet on the settings link; never 0, never reused
  DeviceDescription m_Device;
  TabletSettings m_Settings;
  // The settings store has read this tablet's stored settings (or found none
  // for its model): only then may they be saved over what is stored.
  bool m_SettingsLoaded = false;
  ProfileList m_Profiles;
  std::mutex m_ProfileLock;  // held while the profiles are replaced, read or used
  int32_t m_ApplicationCode = 0;
  PenState m_Pen;
  KeyDispatcher m_KeyDispatcher;  // the presses held by key functions
  PointerHold m_PointerHold;      // the buttons and pen contact held by pen output
  // Reports the processing thread has taken from the queue, and those it has
  // finished with, all they caused sent (for diagnostics).
  std::atomic<uint64_t> m_ReportCount{0};
  std::atomic<uint64_t> m_DoneCount{0};

 private:
  void ProcessReport(const TabletSnapshot& state, const uint8_t (&record)[ReportQueue::kRecordBytes]);

  int m_QueryResult = -1;
  SnapshotSlot<TabletSnapshot> m_State;
  std::unique_ptr<TabletKeyHost> m_KeyHost;
  std::unique_ptr<TabletReportSink> m_Sink;

  ReportHandoff m_Reports;  // from the read thread to the processing thread
};

}  // namespace corv
