#include "app/MainWindow.h"

#include "app/CardTypeRelations.h"
#include "app/Dictionary.h"
#include "app/Globals.h"
#include "app/Managers.h"
#include "app/Morvane.h"
#include "app/PrefixRelations.h"
#include "runtime/Window.h"

uint8_t MainWindow::WinSetUp() {
  ErrorsPushPopProcName(Errors, kProcedureName, ProcNameAction::Add);
  REQUEST = GlobalRequest;
  const uint8_t level = WinSetUpBase();
  if (level != LEVEL_BENIGN) return level;
  FIRSTFIELD = 1;
  VCRREQUEST = &VcrRequest;
  ERRORS = &Errors;
  WinAddToolbar(state->toolbar);
  GlobalRequest = 0;
  // A table that cannot be opened has been reported, and a fatal report has
  // ended the program, so neither level needs looking at.
  PrefixRelationsRef->RelOpenAll(0);
  CardTypeRelationsRef->RelOpenAll(0);
  state->tablesOpened = 1;
  WindowOpen(state->window);
  ConfigureCardTypeList(state->dropList, *this, state->queue);
  WinSetAlertKeys();
  return level;
}

uint8_t MainWindow::WinShutDown() {
  const uint8_t level = WinShutDownBase();
  if (level != LEVEL_BENIGN) return level;
  if (state->tablesOpened == 1) {
    // In the order of the opens: only the second close closes anything on disk.
    PrefixRelationsRef->RelCloseAll(0);
    CardTypeRelationsRef->RelCloseAll(0);
  }
  ErrorsPushPopProcName(Errors, "", ProcNameAction::Remove);
  return level;
}
