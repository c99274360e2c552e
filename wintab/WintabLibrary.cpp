#include "wintab/WintabLibrary.h"

#include <sddl.h>

#include <cstring>
#include <utility>

#include "shared/core/ServiceMessages.h"
#include "shared/win/IsUserAdmin.h"
#include "shared/win/UserObjectSecurity.h"
#include "shared/win/WideText.h"
#include "wintab/ContextMutexLock.h"
#include "wintab/DrawingPipeClient.h"
#include "wintab/core/ContextSlots.h"

namespace corv::wintab {
namespace {

constexpr DWORD kSectionAccess = FILE_MAP_READ | FILE_MAP_WRITE;

DrawProtocolMap* MapWhole(HANDLE section) {
  return static_cast<DrawProtocolMap*>(MapViewOfFile(section, kSectionAccess, 0, 0, kDrawProtocolMapSize));
}

// The context mutex: whichever client process creates it, every process of
// the logged-on user must be able to wait on it and release it.
class ContextMutexSecurity {
 public:
  ContextMutexSecurity() {
    if (ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;;GA;;;SY)(A;;GA;;;BA)(A;;0x100001;;;IU)",
                                                             SDDL_REVISION_1, &m_Descriptor, nullptr)) {
      m_Attributes = {sizeof m_Attributes, m_Descriptor, FALSE};
    } else {
      m_Descriptor = nullptr;
    }
  }
  ~ContextMutexSecurity() {
    if (m_Descriptor != nullptr) LocalFree(m_Descriptor);
  }
  SECURITY_ATTRIBUTES* Attributes() { return m_Descriptor != nullptr ? &m_Attributes : nullptr; }

 private:
  PSECURITY_DESCRIPTOR m_Descriptor = nullptr;
  SECURITY_ATTRIBUTES m_Attributes = {};
};

// How long unloading waits for other processes holding the context mutex
// and for the reader thread: an unload must not hang on a stuck peer.
constexpr DWORD kUnloadWaitMs = 2000;

}  // namespace

WintabLibrary& Library() {
  static WintabLibrary library;
  return library;
}

bool WintabLibrary::Attach() {
  ScopedHandle pipe;
  if (!ConnectDrawingPipe(pipe)) return false;
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  ContextMutexSecurity security;
  m_Mutex.reset(CreateMutexW(security.Attributes(), FALSE, Wide(kDrawProtocolMutexName)));
  OpenSection();
  if (m_View != nullptr) m_Info.InitDefaultContext(*m_View);
  // No context exists yet, so the reader has nothing to post before the view
  // is in place.
  m_Reader = std::make_unique<DrawingPipeReader>(*this);
  m_Reader->Start(std::move(pipe));
  return true;
}

void WintabLibrary::OpenSection() {
  // Read and write: what the section's security grants every process of the user.
  ScopedHandle section(OpenFileMappingW(kSectionAccess, FALSE, Wide(kDrawProtocolMapGlobalName)));
  if (!section) {
    section.reset(OpenFileMappingW(kSectionAccess, FALSE, Wide(kDrawProtocolMapLocalName)));
    if (!section) return;  // loads without a view
    if (IsUserAdmin() && PromoteToGlobalSection(section)) return;
  }
  m_View = MapWhole(section.get());
  m_Section = std::move(section);
}

// An elevated process makes the section global so that processes of every
// integrity level and the service share one; the local one's contents carry over.
bool WintabLibrary::PromoteToGlobalSection(ScopedHandle& localSection) {
  CUserObjectSecurity security;
  ScopedHandle global(CreateFileMappingW(INVALID_HANDLE_VALUE, security.Attributes(), PAGE_READWRITE, 0,
                                         kDrawProtocolMapSize, Wide(kDrawProtocolMapGlobalName)));
  if (!global) return false;
  const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;  // another process promoted it meanwhile
  DrawProtocolMap* globalView = MapWhole(global.get());
  DrawProtocolMap* localView = existed ? nullptr : MapWhole(localSection.get());
  if (globalView == nullptr || (!existed && localView == nullptr)) {
    if (globalView != nullptr) UnmapViewOfFile(globalView);
    if (localView != nullptr) UnmapViewOfFile(localView);
    return false;
  }
  if (!existed) {
    std::memcpy(globalView, localView, kDrawProtocolMapSize);
    UnmapViewOfFile(localView);
  }
  localSection.reset();
  m_Section = std::move(global);
  m_View = globalView;
  if (const HWND service = FindWindowW(Wide(kServiceWindowClass), L"")) {
    PostMessageW(service, WM_SERVICE_REOPEN_MAP, 0, 0);
  }
  return true;
}

void WintabLibrary::Detach(bool processEnding) {
  CloseOwnContexts(processEnding);
  if (processEnding) {
    // The system releases the rest; other threads are gone already.
    static_cast<void>(m_Reader.release());
    return;
  }
  // Once stopped, the reader never runs this library's code again nor
  // touches the view: it has left, or is held for good.
  if (m_Reader != nullptr && !m_Reader->StopForUnload(kUnloadWaitMs)) {
    // What it still names stays, in memory that is not the library's.
    static_cast<void>(m_Reader.release());
  }
  m_Reader.reset();
  if (m_View != nullptr) UnmapViewOfFile(m_View);
  m_View = nullptr;
  m_Section.reset();
  m_Mutex.reset();
}

// Contexts a process leaves open would block slots for every other process.
// A slot is closed only while it still records the owner this process gave
// it: another process may have closed and reused it.
void WintabLibrary::CloseOwnContexts(bool processEnding) {
  if (m_View == nullptr) return;
  // At process exit a thread killed while holding the list lock never
  // releases it: do not wait for it then.
  std::unique_lock<std::mutex> list(m_ContextListLock, std::defer_lock);
  if (processEnding) {
    if (!list.try_lock()) return;
  } else {
    list.lock();
  }
  ContextMutexLock lock(m_Mutex.get(), processEnding ? 500 : kUnloadWaitMs);
  if (!lock.Acquired()) return;
  for (int h = kFirstContextSlot; h <= kLastContextSlot; ++h) {
    if (!m_Opened[h]) continue;
    if (IsOwnContext(*m_View, h, OpenedHere{true, m_OpenedOwner[h]})) CloseContextSlot(*m_View, h);
    m_Opened[h] = false;
  }
  for (auto& entry : m_ProcessContexts) entry.store(0);
}

void WintabLibrary::AddProcessContext(const ContextListLock&, int h, HWND owner) {
  DWORD ownerProcess = 0;
  GetWindowThreadProcessId(owner, &ownerProcess);
  ProcessContext entry;
  entry.Handle = h;
  entry.Owner = static_cast<uint32_t>(OwnerValue(owner));
  entry.OwnWindow = owner != nullptr && ownerProcess == GetCurrentProcessId();
  m_Opened[h] = true;
  m_OpenedOwner[h] = OwnerValue(owner);
  // Two entries for one slot would post each of its messages twice.
  for (auto& slot : m_ProcessContexts) {
    if (ProcessContext::Unpack(slot.load()).Handle == h) {
      slot.store(entry.Pack());
      return;
    }
  }
  for (auto& slot : m_ProcessContexts) {
    if (slot.load() == 0) {
      slot.store(entry.Pack());
      return;
    }
  }
}

void WintabLibrary::RemoveProcessContext(const ContextListLock&, int h) {
  m_Opened[h] = false;
  for (auto& slot : m_ProcessContexts) {
    if (ProcessContext::Unpack(slot.load()).Handle == h) {
      slot.store(0);
      return;
    }
  }
}

OpenedHere WintabLibrary::OpenedSlot(int h) {
  std::lock_guard<std::mutex> list(m_ContextListLock);
  return OpenedHere{m_Opened[h], m_OpenedOwner[h]};
}

uint32_t WintabLibrary::QueryInfo(uint32_t category, uint32_t index, void* output, bool wide) {
  VirtualScreen screen;
  screen.Left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  screen.Top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  screen.Width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
  screen.Height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  if (output == nullptr) return m_Info.Query(category, index, nullptr, wide, m_View, screen);  // writes nothing
  InfoAnswer answer;
  {
    std::lock_guard<std::mutex> lock(m_InfoLock);
    m_Info.Answer(category, index, wide, m_View, screen, answer);
  }
  // Written once the lock is released: a bad buffer faults with nothing held.
  if (answer.Size != 0) std::memcpy(output, answer.Bytes, answer.Size);
  return answer.Result;
}

}  // namespace corv::wintab
