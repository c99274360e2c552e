/*
 * Starts the one application object, runs it, and returns its ExitInstance result as exit code.
 */
#include <windows.h>

#include "settings/app/LantrelApp.h"
#include "settings/ui/StartupTrace.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
  corv::ui::TraceStartup("program loaded");
  corv::CLantrelApp& app = corv::TheApp();
  app.InitInstance(commandLine);
  return app.ExitInstance();
}
