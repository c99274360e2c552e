// CorvennaScripted.exe: the whole service with the scripted device backend,
// driven through its control pipe (see ScriptedControl.h).
//
//   CorvennaScripted.exe [--digitizer] [--admin=0|1] [--plug "<name> <key=value ...>"]...
//
// --plug adds a device that is present at start-up (found by enumeration),
// --digitizer a virtual digitizer device (vendor 6A1D, product FFFF, usage
// page FF00) whose written reports "written digitizer" shows.
#include <windows.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "service/AdminCheck.h"
#include "service/device/DeviceBackend.h"
#include "service/keys/ProcessLauncher.h"
#include "service/ServiceMain.h"
#include "service/store/SettingsStore.h"
#include "service/scripted/ScriptedControl.h"
#include "service/scripted/ScriptedDeviceBackend.h"
#include "service/scripted/ScriptedSeams.h"
#include "service/scripted/ScriptedSettingsEnvironment.h"

using namespace corv;
using namespace corv::scripted;

namespace {

ScriptedDeviceBackend g_Backend;

bool PlugPresent(const std::string& arguments) {
  std::istringstream stream(arguments);
  std::string name;
  stream >> name;
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  ScriptedTabletDescription description;
  std::string error;
  std::u16string path;
  if (!ApplyPlugArguments(words, description, error) || !g_Backend.Plug(name, description, path, error)) {
    fprintf(stderr, "--plug %s: %s\n", arguments.c_str(), error.c_str());
    return false;
  }
  return true;
}

// The control pipe is up while start-up opens the tablets present.
void OnOpeningTablets() { StartControlServer(g_Backend); }

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument == "--digitizer") {
      if (!PlugPresent("digitizer vid=6A1D pid=FFFF mi=0 in=65 out=65 usage=FF00")) return 2;
    } else if (argument == "--admin=0" || argument == "--admin=1") {
      ScriptedAdmin().m_IsAdmin = argument == "--admin=1";
    } else if (argument == "--plug" && i + 1 < argc) {
      if (!PlugPresent(argv[++i])) return 2;
    } else {
      fprintf(stderr, "unknown argument %s\n", argument.c_str());
      return 2;
    }
  }
  SetBackend(&g_Backend);
  SetLauncher(&ScriptedLauncher());
  SetAdminCheck(&ScriptedAdmin());
  SetSettingsEnvironment(&ScriptedSettings());
  return RunService(OnOpeningTablets, MarkStartupDone);
}
