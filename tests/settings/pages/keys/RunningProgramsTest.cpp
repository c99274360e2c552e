/*
 * Checks how a process list becomes a list of candidate programs, and how a name and path are
 * stored in a fixed-size wire entry. A fake process source supplies ids and modules, so the
 * results don't depend on what is running. CollectRunningPrograms reads it through the
 * ProcessSource interface, and the entries it returns are compared as strings.
 */
#include "settings/pages/keys/core/RunningPrograms.h"

#include <gtest/gtest.h>

#include <map>

namespace corv {
namespace {

// The id list and the module map are set separately, so a test can list an id that has no module;
// FirstModule then returns nullopt.
class FakeProcesses : public ProcessSource {
 public:
  std::vector<uint32_t> ids;
  std::map<uint32_t, RunningModule> modules;
  std::vector<uint32_t> ProcessIds() override { return ids; }
  std::optional<RunningModule> FirstModule(uint32_t id) override {
    auto it = modules.find(id);
    if (it == modules.end()) return std::nullopt;
    return it->second;
  }
};

std::u16string Name(const wire::ApplicationEntry& e) { return e.Name; }
std::u16string Path(const wire::ApplicationEntry& e) { return e.FullPath; }

TEST(CollectRunningPrograms, OneCandidatePerProgramPathFirstListedCopyWins) {
  FakeProcesses p;
  p.ids = {0, 44, 12, 30, 51, 60, 70};
  p.modules[0] = {u"C:\\sys\\idle.exe", u"idle.exe"};                // id 0 is never offered
  p.modules[44] = {u"C:\\Apps\\Paint.exe", u"Paint.exe"};
  // 12 has no module (access denied)
  p.modules[30] = {u"c:\\apps\\PAINT.EXE", u"PAINT.EXE"};            // same file, other case
  p.modules[51] = {u"D:\\Other\\Paint.exe", u"Paint.exe"};           // same name, other program
  p.modules[60] = {u"C:\\Apps\\notes.exe", u"notes.exe"};
  p.modules[70] = {u"C:\\Apps\\Paint.exe", u"Paint.exe"};            // second copy

  // Of the seven ids, 0 and 12 drop out, and 30 and 70 repeat the path of 44, leaving 44, 51 and
  // 60 in listed order.
  const auto list = CollectRunningPrograms(p);
  ASSERT_EQ(list.size(), 3u);
  // The spelling kept is that of id 44, listed first, although id 30 is the lower number.
  EXPECT_EQ(Path(list[0]), u"C:\\Apps\\Paint.exe");
  EXPECT_EQ(Name(list[0]), u"Paint.exe");
  EXPECT_EQ(Path(list[1]), u"D:\\Other\\Paint.exe");
  EXPECT_EQ(Path(list[2]), u"C:\\Apps\\notes.exe");
}

TEST(CollectRunningPrograms, NoProcessListGivesNoCandidates) {
  FakeProcesses p;
  EXPECT_TRUE(CollectRunningPrograms(p).empty());
}

TEST(MakeApplicationEntry, CutsEachFieldWithRoomForTheNulAndZeroesTheRest) {
  const std::u16string longName(150, u'n');
  const std::u16string longPath(300, u'p');
  const wire::ApplicationEntry e = MakeApplicationEntry(longName, longPath);
  EXPECT_EQ(Name(e), std::u16string(kAppNameUnits - 1, u'n'));
  EXPECT_EQ(Path(e), std::u16string(kAppFullPathUnits - 1, u'p'));

  const wire::ApplicationEntry s = MakeApplicationEntry(u"a.exe", u"C:\\a.exe");
  // "a.exe" takes units 0 to 4 and the path units 0 to 7, so everything from 5 and 8 onwards must
  // be zero, not just the terminator.
  for (size_t i = 5; i < kAppNameUnits; ++i) ASSERT_EQ(s.Name[i], 0) << i;
  for (size_t i = 8; i < kAppFullPathUnits; ++i) ASSERT_EQ(s.FullPath[i], 0) << i;
}

}  // namespace
}  // namespace corv
