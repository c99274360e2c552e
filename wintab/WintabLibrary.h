// Everything one process's load of the library holds: the notification pipe
// and its reader thread, the context mutex, the view of the section, the
// contexts this process opened, the queue size and the information tables.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "shared/core/DrawProtocol.h"
#include "shared/win/ScopedHandle.h"
#include "wintab/DrawingPipeReader.h"
#include "wintab/core/ContextSlots.h"
#include "wintab/core/InfoTables.h"
#include "wintab/core/WintabConstants.h"

namespace corv::wintab {

// An entry of ProcessContexts, written and read whole: the slot in the low
// byte, the owner window recorded at open in the high 32 bits (window handles
// are 32-bit values in every process), bit 8 set when that window belongs to
// this process.
struct ProcessContext {
  int Handle = 0;
  uint32_t Owner = 0;
  bool OwnWindow = false;

  static ProcessContext Unpack(uint64_t v) {
    return ProcessContext{static_cast<int>(v & 0xFF), static_cast<uint32_t>(v >> 32), (v & 0x100) != 0};
  }
  uint64_t Pack() const {
    return static_cast<uint64_t>(Owner) << 32 | (OwnWindow ? 0x100u : 0u) | static_cast<uint8_t>(Handle);
  }
};

class WintabLibrary {
 public:
  bool Attach();
  // processEnding: the process exits and its other threads are gone.
  void Detach(bool processEnding);
  // A thread of the process begins (called under the loader lock).
  void ThreadAttached() {
    if (m_Reader != nullptr) m_Reader->ThreadAttached();
  }

  DrawProtocolMap* View() const { return m_View; }
  HANDLE Mutex() const { return m_Mutex.get(); }

  uint32_t QueryInfo(uint32_t category, uint32_t index, void* output, bool wide);

  // Held across each claim and free of a slot and the matching change of
  // the list, so that the list changes in the order the slots do: a close
  // on one thread never takes out the entry of an open on another. Taken
  // before the context mutex, never while holding it.
  using ContextListLock = std::unique_lock<std::mutex>;
  ContextListLock LockContextList() { return ContextListLock(m_ContextListLock); }

  // The first 10 contexts a process opens receive messages. A slot listed
  // already (another process closed it, and this one opened it again) keeps
  // its one entry. Both with the list lock held.
  void AddProcessContext(const ContextListLock& held, int h, HWND owner);
  void RemoveProcessContext(const ContextListLock& held, int h);
  // Whether this process opened slot h and has not closed it, with the owner it gave.
  OpenedHere OpenedSlot(int h);
  ProcessContext ProcessContextAt(int i) const { return ProcessContext::Unpack(m_ProcessContexts[i].load()); }

  int32_t QueueSize() const { return m_QueueSize.load(); }
  void SetQueueSize(int32_t size) { m_QueueSize.store(size); }

 private:
  void OpenSection();
  bool PromoteToGlobalSection(ScopedHandle& localSection);
  void CloseOwnContexts(bool processEnding);

  ScopedHandle m_Mutex;
  ScopedHandle m_Section;
  DrawProtocolMap* m_View = nullptr;
  std::unique_ptr<DrawingPipeReader> m_Reader;

  std::mutex m_ContextListLock;  // changes of ProcessContexts and of the opened-slot list
  std::atomic<uint64_t> m_ProcessContexts[kProcessContextCount] = {};
  // Every slot this process opened, with the owner it gave, for closing at unload.
  bool m_Opened[kContextSlotCount] = {};
  uint64_t m_OpenedOwner[kContextSlotCount] = {};

  std::atomic<int32_t> m_QueueSize{kInitialQueueSize};
  std::mutex m_InfoLock;
  InfoTables m_Info;
};

WintabLibrary& Library();

// The owner value the section records for a window, and back.
inline uint64_t OwnerValue(HWND window) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(window)); }
inline HWND OwnerWindow(uint64_t owner) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(owner)); }

}  // namespace corv::wintab
