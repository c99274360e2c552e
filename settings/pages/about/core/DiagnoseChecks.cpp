/*
 * Derives the displayed diagnosis and the list of repairs from one snapshot of the installation.
 * The two group the Wintab32 copies differently: the diagnosis merges both copies into one line
 * per question, while the plan treats each copy by itself.
 */
#include "settings/pages/about/core/DiagnoseChecks.h"

namespace corv {

std::vector<DiagnoseLine> DiagnoseLines(const InstallState& s) {
  // On 32-bit Windows the 64-bit flags are ignored, whatever they hold.
  const bool present = s.wintab32Present && (!s.windows64 || s.wintab64Present);
  const bool right = s.wintab32Right && (!s.windows64 || s.wintab64Right);
  return {
      s.userFilePresent ? DiagnoseLine{u"usersetting_exist", false}
                        : DiagnoseLine{u"usersetting_notexist", true},
      s.factoryFilePresent ? DiagnoseLine{u"defaultsetting_exist", false}
                           : DiagnoseLine{u"defaultsetting_notexist", true},
      present ? DiagnoseLine{u"wintab_exist", false} : DiagnoseLine{u"wintab_notexist", true},
      right ? DiagnoseLine{u"wintab_right", false} : DiagnoseLine{u"wintab_notright", true},
  };
}

// Asks the displayed lines themselves, so a repair is needed exactly when one of them is red.
bool NeedsRepair(const InstallState& state) {
  for (const DiagnoseLine& line : DiagnoseLines(state)) {
    if (line.failed) return true;
  }
  return false;
}

// On 64-bit Windows with a wrong 32-bit copy and a missing 64-bit one, the plan is Install32, then
// Install64.
std::vector<RepairStep> RepairPlan(const InstallState& s) {
  std::vector<RepairStep> steps;
  if (!s.userFilePresent) steps.push_back(RepairStep::RestoreUserFile);
  if (!s.factoryFilePresent) steps.push_back(RepairStep::RestoreFactoryFile);
  // A copy that is missing or wrong is installed once; a missing one has no
  // digest and so is never right.
  if (!s.wintab32Present || !s.wintab32Right) steps.push_back(RepairStep::Install32);
  if (s.windows64 && (!s.wintab64Present || !s.wintab64Right)) steps.push_back(RepairStep::Install64);
  return steps;
}

bool ReplacesOwnWintab(RepairStep step, bool windows64) {
  return windows64 ? step == RepairStep::Install64 : step == RepairStep::Install32;
}

}  // namespace corv
