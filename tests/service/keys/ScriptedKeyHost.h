// A key-function host whose tablet, settings application and launcher are
// scripted, for the key-function and dispatch tests.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "service/keys/core/ApplicationCode.h"
#include "service/keys/core/KeyFunctionHost.h"
#include "tests/service/keys/UsLayout.h"

namespace corv::test {

// Answers a key function's questions from public fields and records its requests in lists and
// counters. A test sets the fields, runs the function, then compares what was recorded; keyboard
// and mouse input gathers as text in Sink. Calls that pass through NoteLock also probe
// ProfileLock, so work done while it is held shows up in CallsUnderLock.
class ScriptedKeyHost : public KeyFunctionHost {
 public:
  InputSink& Input() override { return Sink; }
  const KeyLayout& Layout() const override { return LayoutInUse != nullptr ? *LayoutInUse : m_Layout; }
  int32_t ApplicationCode() const override { return Application; }
  uint8_t EraserMode() const override { return Eraser; }
  void SetEraserMode(uint8_t mode) override { Eraser = mode; }
  // XOR with 1 flips the state and returns the new one: from 0, the first call gives 1 and the
  // second 0.
  int32_t ToggleFineMode() override { return FineMode ^= 1; }
  void PostToSettings(uint32_t code, int64_t lParam) override { Posted.emplace_back(code, lParam); }
  void SendOsdText(const std::u16string& text) override {
    NoteLock();
    OsdTexts.push_back(text);
  }
  void RunProgram(const std::u16string& path) override {
    NoteLock();
    Started.push_back(path);
  }
  void OpenSettingsApplication() override {
    NoteLock();
    ++SettingsOpened;
  }
  void NextMonitor() override { ++MonitorSwitches; }
  void NextDialFunction() override {
    NoteLock();
    ++DialSwitches;
  }
  std::u16string ForegroundProcessPath() override { return ForegroundPath; }

  // Every call that may block must find the profile lock free.
  void NoteLock() {
    if (ProfileLock == nullptr) return;
    // The probe does not wait, and a lock it gains is released at once, so the check leaves the
    // mutex as it found it.
    if (ProfileLock->try_lock()) {
      ProfileLock->unlock();
    } else {
      ++CallsUnderLock;
    }
  }

  RecordingSink Sink;
  int32_t Application = APP_OTHER;
  uint8_t Eraser = 0;
  int32_t FineMode = 0;
  std::u16string ForegroundPath;
  std::mutex* ProfileLock = nullptr;
  // Not owned: the layout must outlive its use here.
  const KeyLayout* LayoutInUse = nullptr;  // null: the US layout

  std::vector<std::pair<uint32_t, int64_t>> Posted;
  std::vector<std::u16string> OsdTexts;
  std::vector<std::u16string> Started;
  int SettingsOpened = 0;
  int MonitorSwitches = 0;
  int DialSwitches = 0;
  int CallsUnderLock = 0;

 private:
  UsLayout m_Layout;
};

}  // namespace corv::test
