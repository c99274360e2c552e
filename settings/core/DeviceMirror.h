// The settings application's copy of one connected tablet's settings, held
// in the records the settings link carries so that a page changes a field
// and sends the whole record. Also the tablet's application profiles and the
// keys the panel layout file describes for its model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "settings/core/PanelLayout.h"
#include "settings/core/ProfileMirror.h"
#include "settings/core/SettingsLinkCalls.h"
#include "shared/core/SettingsLink.h"

namespace corv {

class DeviceMirror {
 public:
  DeviceMirror(uint64_t tabletHandle, SettingsLinkCalls& link);
  DeviceMirror(const DeviceMirror&) = delete;
  DeviceMirror& operator=(const DeviceMirror&) = delete;
  ~DeviceMirror() { ReleaseDeviceData(); }

  // Reads every setting and profile of the tablet from the service, then the
  // keys from the layout file (none when `layout` is null). False when a
  // request failed; what was read is kept.
  bool LoadDeviceSettings(const PanelLayoutDocument* layout, uint16_t uiLanguage);
  void ReadPanelLayout(const PanelLayoutDocument* layout, uint16_t uiLanguage);
  void ReleaseDeviceData();

  // Appends a profile for this application that starts with the functions of
  // profile 0, sends the new list with every profile's arrays and saves.
  // False, and nothing sent, when the entry has no name or no path, a profile
  // for the same path exists (compared as the service matches programs with
  // profiles), the list already holds as many profiles as the link carries,
  // or there is no profile 0 to copy. True means the mirror holds the new profile; a link
  // that fails meanwhile fails every later call the same way.
  bool AddApplicationProfile(const wire::ApplicationEntry& entry);
  // Removes the profile at `position`, sends the shortened list with every
  // profile's arrays; no save. False, nothing sent, for profile 0 (the one
  // for all other applications) or a position past the end.
  bool RemoveApplicationProfile(size_t position);
  // Sends the list of application entries; false when it was not sent.
  bool SendApplicationList();

  // The model name as text: at most the field's 32 characters, also when the
  // field has no NUL.
  std::string ModelName() const;
  bool IsPenDisplay() const { return CoreInfo.PenDisplay == 1; }
  SettingsLinkCalls& Link() { return link_; }

  const uint64_t TabletHandle;
  wire::TabletInfo Info{};
  wire::TabletCoreInfo CoreInfo{};
  wire::PenInfoRecord PenInfo{};
  wire::ScreenMapRecord ScreenMap{};
  wire::WorkAreaRecord WorkArea{};
  wire::CalibrationRecord Calibration{};
  // Position = ProfileIndex; position 0 is the profile for all other
  // applications.
  std::vector<std::unique_ptr<ProfileMirror>> Profiles;
  std::vector<PanelKey> HotkeyKeys;
  std::vector<PanelKey> SoftkeyKeys;
  std::vector<PanelKey> DialKeys;
  std::vector<PanelKey> TouchKeys;
  // The profile the function page shows.
  uint32_t CurrentProfile = 0;

 private:
  void Renumber();
  bool SendAllProfileArrays();

  SettingsLinkCalls& link_;
};

// Whole-string, case-sensitive comparison of two application names, each
// ending at its NUL or at the end of its field.
bool SameApplicationName(const wire::ApplicationEntry& a, const wire::ApplicationEntry& b);

}  // namespace corv
