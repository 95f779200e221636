#include "app/ProgramMain.h"

#include "app/Managers.h"
#include "runtime/Program.h"

void ProgramMain() {
  ProgramStart();
  ErrorsSetUp(Errors);
  SettingsSetUp(Settings, kSettingsFileName);
  SettingsBeforeShutDown(Settings);
  SettingsShutDown(Settings);
  ErrorsShutDown(Errors);
}
