/*
 * Splits the text into lines, gathers the known keys in a local result and hands it over only once
 * a manifest address was found, so a failed parse leaves `out` as it was.
 */
#include "settings/pages/about/core/UpdateSettings.h"

namespace corv {

bool ParseUpdateSettings(std::string_view text, UpdateSettings& out) {
  UpdateSettings result;
  bool manifest = false;
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // After a last line without a line feed this is size + 1, which still ends the loop.
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == ';') continue;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    if (key == "manifest_url") {
      result.manifestUrl = std::string(value);
      // The last line of a key wins: a later empty "manifest_url=" makes the parse fail.
      manifest = !value.empty();
    } else if (key == "forum_url") {
      result.forumUrl = std::string(value);
    } else if (key == "signer") {
      result.signer = std::string(value);
    }
  }
  if (!manifest) return false;
  out = std::move(result);
  return true;
}

}  // namespace corv
