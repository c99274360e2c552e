// Lantrel with the scripted-tablet service and one hid2 tablet whose express
// key 0 switches the monitor, the mapping page shown: where the end-to-end
// tests of the mapping page on a desktop of two monitors start.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/settings/e2e/LantrelPages.h"
#include "tests/settings/e2e/LantrelProcess.h"
#include "tests/support/ScriptedService.h"
#include "tests/xml/TempFolder.h"

namespace corv::testing {

// "left,top,right,bottom".
std::string RectText(const RECT& r);

// The monitors' rectangles as the system enumerates them.
std::vector<RECT> DesktopMonitors();

class MappingPageSession : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The user file as the service last saved it.
  const std::string& SavedUserFile() { return userFile_->Now(); }
  // The edges of its ScreenMap, as RectText.
  std::string SavedMap();

  // The page's red frame has its left (or right) edge at desktop column x,
  // over the middle half of desktop rows top .. bottom: the page's desktop
  // thumbnail shows `desktop` (physical pixels).
  enum class Side { kLeft, kRight };
  bool FrameEdgeAt(LONG x, LONG top, LONG bottom, const RECT& desktop, Side side = Side::kLeft) const;

  // The pen at the tablet's middle, the pointer coming from `from`: true once
  // the pointer stands within 3 pixels of `at`.
  bool PenLandsAt(POINT at, POINT from);

  test::TempFolder appData;  // outlives the service
  ScriptedService service;
  LantrelProcess lantrel;
  uint32_t maxX = 0, maxY = 0;
  HWND main = nullptr;
  HWND page = nullptr;

 private:
  std::unique_ptr<SavedFile> userFile_;
};

}  // namespace corv::testing
