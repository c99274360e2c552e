// What the diagnose tool concludes from the state of an installation: the
// lines it shows and the repairs it makes. Pure, so the decisions are tested
// without touching any folder.
#pragma once

#include <vector>

namespace corv {

struct InstallState {
  bool windows64 = true;
  bool userFilePresent = false;
  bool factoryFilePresent = false;
  bool wintab32Present = false;
  bool wintab64Present = false;  // counts as present on 32-bit Windows
  bool wintab32Right = false;    // digest equals the shipped build's
  bool wintab64Right = false;    // counts as right on 32-bit Windows
};

struct DiagnoseLine {
  const char16_t* key;  // section "diagnosetool_window"
  bool failed;          // shown red
};

// The four lines: user file, factory file, Wintab32 copies present, their
// digests right.
std::vector<DiagnoseLine> DiagnoseLines(const InstallState& state);
bool NeedsRepair(const InstallState& state);

enum class RepairStep {
  RestoreUserFile,     // from the shipped user settings file
  RestoreFactoryFile,  // from the shipped factory settings file
  Install32,           // WinTab32.32.dll over the 32-bit copy (old one kept as .bak)
  Install64,           // WinTab32.64.dll over the 64-bit copy (old one kept as .bak)
};

std::vector<RepairStep> RepairPlan(const InstallState& state);

// True when the step replaces the Wintab32 copy that this program itself
// loads, so the pen page must load it again.
bool ReplacesOwnWintab(RepairStep step, bool windows64);

}  // namespace corv
