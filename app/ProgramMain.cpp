/*
 * Runs the program from set-up to shut-down. The error manager comes first and goes last, as the
 * tables' file managers report through it.
 */
#include "app/ProgramMain.h"

#include "app/Dictionary.h"
#include "app/Managers.h"
#include "app/Morvane.h"
#include "runtime/Program.h"

void ProgramMain() {
  ProgramStart();
  ErrorsSetUp(Errors);
  SettingsSetUp(Settings, kSettingsFileName);
  DictionaryInit();
  Morvane();
  SettingsBeforeShutDown(Settings);
  SettingsShutDown(Settings);
  DictionaryKill();
  ErrorsShutDown(Errors);
}
