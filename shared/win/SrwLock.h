// A slim reader/writer lock and a condition variable for threads that hand
// work to each other many times a second. Unlike std::mutex and
// std::condition_variable of this toolchain (built on kernel semaphores and
// events), they sleep and wake without a kernel object: under Wine a
// std::condition_variable costs a wineserver round trip per wait and per
// notification, these cost none.
//
//   SrwMutex lock;  SrwCondition changed;
//   { std::unique_lock<SrwMutex> hold(lock); while (!ready) changed.Wait(lock, INFINITE); }
//   { std::lock_guard<SrwMutex> hold(lock); ready = true; }  changed.WakeAll();
#pragma once

#include <windows.h>

namespace corv {

class SrwMutex {
 public:
  SrwMutex() = default;
  SrwMutex(const SrwMutex&) = delete;
  SrwMutex& operator=(const SrwMutex&) = delete;

  void lock() { AcquireSRWLockExclusive(&m_Lock); }
  bool try_lock() { return TryAcquireSRWLockExclusive(&m_Lock) != FALSE; }
  void unlock() { ReleaseSRWLockExclusive(&m_Lock); }

 private:
  friend class SrwCondition;
  SRWLOCK m_Lock = SRWLOCK_INIT;
};

class SrwCondition {
 public:
  SrwCondition() = default;
  SrwCondition(const SrwCondition&) = delete;
  SrwCondition& operator=(const SrwCondition&) = delete;

  // With the lock held: releases it, sleeps until woken or timeoutMs have
  // passed, takes it again. False on time-out. It may also wake for no
  // reason: callers check their condition in a loop.
  bool Wait(SrwMutex& lock, DWORD timeoutMs) {
    return SleepConditionVariableSRW(&m_Condition, &lock.m_Lock, timeoutMs, 0) != FALSE;
  }
  void WakeOne() { WakeConditionVariable(&m_Condition); }
  void WakeAll() { WakeAllConditionVariable(&m_Condition); }

 private:
  CONDITION_VARIABLE m_Condition = CONDITION_VARIABLE_INIT;
};

}  // namespace corv
