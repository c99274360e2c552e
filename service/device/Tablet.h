// One connected tablet: its description, settings, profiles, report queue
// and processing thread. Owns its connection (and so its read thread).
#pragma once

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "service/Thread.h"
#include "service/device/UsbConnection.h"
#include "service/keys/core/ApplicationProfile.h"
#include "service/keys/core/KeyDispatcher.h"
#include "service/pen/core/PenState.h"
#include "service/pen/core/PointerHold.h"
#include "service/device/core/ReportQueue.h"
#include "service/device/core/TabletState.h"

namespace corv {


class CTablet : public CThread, public ReportReceiver {
 public:
  // Takes the opened connection. Queries the device; when that succeeds,
  // loads the tablet's settings and starts its read and processing threads.
  // A tablet whose query failed keeps its defaults and gets no threads.
  explicit CTablet(CUsbConnection* connection);
  // Stops both threads, waits for them and frees the connection.
  ~CTablet() override;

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
  int QueryDeviceInfo();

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
  // Reports the processing thread has taken from the queue (for diagnostics).
  std::atomic<uint64_t> m_ReportCount{0};

 private:
  void InitTabletFields();

  // Guards m_Queue between the read thread and the processing thread.
  HANDLE m_QueueMutex = nullptr;
  HANDLE m_QueueEvent = nullptr;  // auto-reset, set after every push
  ReportQueue m_Queue;
};

}  // namespace corv
