// Where the update check and the forum link go and whose signature an
// installer must carry: values of the shipped file res\update.ini, so that
// they are data, not code.
#pragma once

#include <string>
#include <string_view>

namespace corv {

struct UpdateSettings {
  std::string manifestUrl;  // the manifest's full address
  std::string forumUrl;     // the forum page's full address; empty: no forum link
  std::string signer;       // the maker's name in the installer's certificate (UTF-8);
                            // empty: no installer is ever started
};

// Reads "key=value" lines (manifest_url, forum_url, signer; UTF-8, LF or
// CR LF, lines starting with ';' ignored). The manifest address alone makes
// the update check: false only when it is missing or empty.
bool ParseUpdateSettings(std::string_view text, UpdateSettings& out);

}  // namespace corv
