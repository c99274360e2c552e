/*
 * Checks the text handling behind the update check: reading the manifest, ordering its notes,
 * formatting versions, splitting language text and reading the settings file. The manifest table
 * passes each text through ParseUpdateManifest and then hands the parsed notes to
 * NumberedNoteLines, so note order is tested on what the parser really yields. Both parsers report
 * success as a bool and must leave the caller's struct as it was on failure, which the tests prove
 * by planting values beforehand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/pages/about/core/UpdateManifest.h"
#include "settings/pages/about/core/UpdateSettings.h"

namespace corv {
namespace {

struct ManifestCase {
  const char* name;
  std::string text;
  // When this is false the fields below are placeholders and are not compared.
  bool parsed;
  int32_t version;
  std::string url;
  std::vector<std::string> noteLines;
};

TEST(UpdateManifest, ReadsVersionAddressAndNotes) {
  const std::string lf =
      "windows.LastDriverVersion=1031\n"
      "windows.LastDriverUrl=https://dl.example.invalid/setup.exe\n"
      "windows.LastDriverDescriptor=1. First\n2. Second\n@endwindows\n";
  std::string crlf;
  // Derives the CRLF text from the LF one, so the two cases differ in line endings alone and must
  // give equal results.
  for (char c : lf) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  // Only the version decides whether parsing succeeds: four digits at a line start, with or
  // without a line feed after them. A missing address or end marker just leaves that value empty.
  // Notes are looked up by number, not by position, so 2, 1, 3 comes back as 1, 2, 3. In "1. Fixes
  // 2 faults" followed by "12. later", neither 2 starts a line, so there is no second note and the
  // list ends after the first.
  const ManifestCase cases[] = {
      {"lf", lf, true, 1031, "https://dl.example.invalid/setup.exe", {"1. First", "2. Second"}},
      {"crlf reads like lf", crlf, true, 1031, "https://dl.example.invalid/setup.exe",
       {"1. First", "2. Second"}},
      {"no version key", "windows.LastDriverUrl=https://x/y\n", false, 0, "", {}},
      {"version not a number", "windows.LastDriverVersion=10a1\n", false, 0, "", {}},
      {"version too long", "windows.LastDriverVersion=10311\n", false, 0, "", {}},
      {"key not at a line start", "xwindows.LastDriverVersion=1031\n", false, 0, "", {}},
      {"version without a line feed", "windows.LastDriverUrl=u\nwindows.LastDriverVersion=1031", true,
       1031, "u", {}},
      {"no address key", "windows.LastDriverVersion=1031\n", true, 1031, "", {}},
      {"no line feed after the address",
       "windows.LastDriverVersion=1031\nwindows.LastDriverUrl=https://x/setup.exe", true, 1031,
       "https://x/setup.exe", {}},
      {"no end marker",
       "windows.LastDriverVersion=1031\nwindows.LastDriverDescriptor=1. First\n", true, 1031, "", {}},
      {"notes out of order",
       "windows.LastDriverDescriptor=2. Second\n1. First\n3. Third\n@endwindows\n"
       "windows.LastDriverVersion=1031\n",
       true, 1031, "", {"1. First", "2. Second", "3. Third"}},
      {"a digit inside a note is not a number",
       "windows.LastDriverVersion=1031\nwindows.LastDriverDescriptor=1. Fixes 2 faults\n12. later\n@endwindows",
       true, 1031, "", {"1. Fixes 2 faults"}},
      {"last note ends at the marker",
       "windows.LastDriverVersion=1031\nwindows.LastDriverDescriptor=1. Only@endwindows", true, 1031, "",
       {"1. Only"}},
  };
  for (const ManifestCase& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateManifest manifest;
    // A planted value that no case expects, so a failed parse that writes to the version is
    // noticed.
    manifest.version = 77;
    ASSERT_EQ(ParseUpdateManifest(c.text, manifest), c.parsed);
    if (!c.parsed) {
      EXPECT_EQ(manifest.version, 77) << "a failed parse keeps every value";
      continue;
    }
    EXPECT_EQ(manifest.version, c.version);
    EXPECT_EQ(manifest.installerUrl, c.url);
    EXPECT_EQ(NumberedNoteLines(manifest.notes), c.noteLines);
  }
}

TEST(UpdateManifest, FormatsVersionsAsFourDigits) {
  EXPECT_EQ(FormatVersion(1022), "V1.0.2.2");
  EXPECT_EQ(FormatVersion(1031), "V1.0.3.1");
  EXPECT_EQ(FormatVersion(31), "V0.0.3.1");
  EXPECT_EQ(FormatVersion(12345), "V2.3.4.5");
}

// The separator is the four characters backslash, r, backslash, n, not a real line break. Each one
// ends a line, and text after the last is dropped: "lost" vanishes, text without a separator gives
// no lines, and a lone separator gives one empty line.
TEST(UpdateManifest, SplitsLanguageTextAtEscapedLineBreaks) {
  EXPECT_EQ(SplitEscapedLines(u"one\\r\\ntwo\\r\\nlost"), (std::vector<std::u16string>{u"one", u"two"}));
  EXPECT_TRUE(SplitEscapedLines(u"no separator").empty());
  EXPECT_EQ(SplitEscapedLines(u"\\r\\n"), (std::vector<std::u16string>{u""}));
}

TEST(UpdateSettings, ReadsTheShippedValues) {
  UpdateSettings settings;
  // The first line has to be skipped as a comment, and the carriage returns must not end up in the
  // values.
  ASSERT_TRUE(ParseUpdateSettings(
      "; shipped\r\nmanifest_url=https://m.example.invalid/wp-content/uploads/DriverVersion.txt\r\n"
      "forum_url=https://f.example.invalid/forumss/\r\nsigner=Maker Ltd.\r\n",
      settings));
  EXPECT_EQ(settings.manifestUrl, "https://m.example.invalid/wp-content/uploads/DriverVersion.txt");
  EXPECT_EQ(settings.forumUrl, "https://f.example.invalid/forumss/");
  EXPECT_EQ(settings.signer, "Maker Ltd.");
}

// The manifest address alone makes the update check; a missing forum address
// or signer only takes away what needs it.
TEST(UpdateSettings, TheManifestAddressAloneMakesTheCheck) {
  const struct {
    const char* text;
    bool check;
    const char* forum;
    const char* signer;
  } cases[] = {
      {"manifest_url=https://m/\n", true, "", ""},
      {"manifest_url=https://m/\nsigner=Maker\n", true, "", "Maker"},
      {"manifest_url=https://m/\nforum_url=https://f/\n", true, "https://f/", ""},
      {"manifest_url=https://m/\nforum_url=\nsigner=\n", true, "", ""},
      {"forum_url=https://f/\nsigner=Maker\n", false, "", ""},
      {"manifest_url=\nforum_url=https://f/\nsigner=Maker\n", false, "", ""},
      {"", false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    UpdateSettings settings;
    // Planted for both outcomes: a refused text must keep it, while an accepted text without a
    // forum address must replace it with an empty string.
    settings.forumUrl = "untouched";
    ASSERT_EQ(ParseUpdateSettings(c.text, settings), c.check);
    if (!c.check) {
      EXPECT_EQ(settings.forumUrl, "untouched");
      continue;
    }
    EXPECT_EQ(settings.manifestUrl, "https://m/");
    EXPECT_EQ(settings.forumUrl, c.forum);
    EXPECT_EQ(settings.signer, c.signer);
  }
}

}  // namespace
}  // namespace corv
