// The update manifest that the maker's web server publishes: a short text of
// "key=value" lines naming the newest driver version, its installer and its
// release notes. Parsing is pure so that hostile bytes can be fed to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corv {

// The manifest is a short text; more than this is not one.
inline constexpr size_t kMaxUpdateManifestBytes = 16 * 1024;

struct UpdateManifest {
  int32_t version = 0;      // four decimal digits, 1022 is V1.0.2.2
  std::string installerUrl; // empty when the manifest names none
  std::string notes;        // the release notes as written, line feeds kept
};

// Reads a manifest. Keys count only where they begin a line; lines may end
// with LF or CR LF. Without a well-formed version line nothing is taken
// (false). A missing address gives an empty address; notes without their
// end marker "@endwindows" give empty notes.
bool ParseUpdateManifest(std::string_view text, UpdateManifest& out);

// The numbered lines of the notes in order 1, 2, 3 ...: each is the line that
// begins with its number; the list ends at the first number without a line.
std::vector<std::string> NumberedNoteLines(std::string_view notes);

// "V1.0.2.2" for 1022: the last four decimal digits of the number.
std::string FormatVersion(int32_t version);

// The lines of a language text that separates them by the four characters
// \r\n (a language file holds no line breaks); text after the last separator
// is not a line.
std::vector<std::u16string> SplitEscapedLines(std::u16string_view text);

}  // namespace corv
