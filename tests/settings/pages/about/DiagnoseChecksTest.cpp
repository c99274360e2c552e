/*
 * Checks how an InstallState becomes four diagnose lines, a repair verdict and a list of repair
 * steps. The fault table spoils a fresh healthy state for each case and asks DiagnoseLines,
 * NeedsRepair and RepairPlan about that same state, so the three cannot drift apart. A last test
 * covers which install step touches the program's own build.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/pages/about/core/DiagnoseChecks.h"

namespace corv {
namespace {

// Leaves windows64 at its default, which has to be true: the case with a wrong 64-bit copy expects
// a failed line without setting it.
InstallState Whole() {
  InstallState s;
  s.userFilePresent = s.factoryFilePresent = true;
  s.wintab32Present = s.wintab64Present = s.wintab32Right = s.wintab64Right = true;
  return s;
}

std::vector<bool> Failed(const InstallState& s) {
  std::vector<bool> failed;
  for (const DiagnoseLine& line : DiagnoseLines(s)) failed.push_back(line.failed);
  return failed;
}

TEST(DiagnoseChecks, WholeInstallationShowsFourPassedLinesAndNoRepair) {
  const InstallState s = Whole();
  const auto lines = DiagnoseLines(s);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(std::u16string(lines[0].key), u"usersetting_exist");
  EXPECT_EQ(std::u16string(lines[3].key), u"wintab_right");
  EXPECT_EQ(Failed(s), (std::vector<bool>{false, false, false, false}));
  EXPECT_FALSE(NeedsRepair(s));
  EXPECT_TRUE(RepairPlan(s).empty());
}

TEST(DiagnoseChecks, EachFaultHasItsLineAndItsRepair) {
  struct Case {
    const char* name;
    void (*spoil)(InstallState&);
    std::vector<bool> failed;
    std::vector<RepairStep> plan;
  };
  const Case cases[] = {
      {"user file missing", [](InstallState& s) { s.userFilePresent = false; },
       {true, false, false, false}, {RepairStep::RestoreUserFile}},
      {"factory file missing", [](InstallState& s) { s.factoryFilePresent = false; },
       {false, true, false, false}, {RepairStep::RestoreFactoryFile}},
      {"32-bit copy missing", [](InstallState& s) { s.wintab32Present = s.wintab32Right = false; },
       {false, false, true, true}, {RepairStep::Install32}},
      {"64-bit copy wrong", [](InstallState& s) { s.wintab64Right = false; },
       {false, false, false, true}, {RepairStep::Install64}},
      {"wrong 64-bit and missing 32-bit",
       [](InstallState& s) { s.wintab64Right = s.wintab32Present = s.wintab32Right = false; },
       {false, false, true, true}, {RepairStep::Install32, RepairStep::Install64}},
      {"32-bit Windows has no 64-bit copy",
       [](InstallState& s) { s.windows64 = false, s.wintab64Present = s.wintab64Right = false; },
       {false, false, false, false}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallState s = Whole();
    c.spoil(s);
    EXPECT_EQ(Failed(s), c.failed);
    // The verdict has to agree with the plan: true exactly when there is at least one step.
    EXPECT_EQ(NeedsRepair(s), !c.plan.empty());
    EXPECT_EQ(RepairPlan(s), c.plan);
  }
}

TEST(DiagnoseChecks, OnlyTheProgramsOwnBuildNeedsAReload) {
  EXPECT_TRUE(ReplacesOwnWintab(RepairStep::Install64, true));
  EXPECT_FALSE(ReplacesOwnWintab(RepairStep::Install32, true));
  EXPECT_TRUE(ReplacesOwnWintab(RepairStep::Install32, false));
  EXPECT_FALSE(ReplacesOwnWintab(RepairStep::RestoreUserFile, true));
}

}  // namespace
}  // namespace corv
