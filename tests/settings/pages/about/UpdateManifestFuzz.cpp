// Hostile manifest texts: parsing never reads outside the text, a parsed
// version has at most four digits, and the numbered notes come in order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/pages/about/core/UpdateManifest.h"
#include "settings/pages/about/core/UpdateSettings.h"
#include "tests/fuzz/FuzzInputLimit.h"

// The longest manifest the about page reads.
CORV_FUZZ_MAX_LEN(corv::kMaxUpdateManifestBytes)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  corv::UpdateManifest manifest;
  if (corv::ParseUpdateManifest(text, manifest)) {
    if (manifest.version < 0 || manifest.version > 9999) std::abort();
    if (manifest.installerUrl.find('\n') != std::string::npos) std::abort();
    if (manifest.notes.find('\r') != std::string::npos) std::abort();
    const auto lines = corv::NumberedNoteLines(manifest.notes);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].rfind(std::to_string(i + 1), 0) != 0) std::abort();
    }
    if (corv::FormatVersion(manifest.version).size() != 8) std::abort();
  }
  corv::UpdateSettings settings;
  corv::ParseUpdateSettings(text, settings);
  return 0;
}
