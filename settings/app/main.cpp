#include <windows.h>

#include "settings/app/LantrelApp.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
  corv::CLantrelApp& app = corv::TheApp();
  app.InitInstance(commandLine);
  return app.ExitInstance();
}
