#include "app/MainWindow.h"

#include "app/CardTypeRelations.h"
#include "app/Dictionary.h"
#include "app/Globals.h"
#include "app/Managers.h"
#include "app/Morvane.h"
#include "app/PrefixRelations.h"
#include "classlib/FieldRef.h"
#include "runtime/Window.h"

namespace {

// The card-type list on control 4: rows from the card-type view in its record
// order, each showing CCT:CARDTYPE; a choice copies the chosen card type into
// the selected card type; no row is chosen in advance.
void ConfigureCardTypeList(MainWindow& window, ProcedureState& state) {
  CardTypeDropList& list = state.dropList;
  ListSetUp(list, 4,
            FieldRef{state.rowBuffer->VIEWPOSITION.chars, state.rowBuffer->VIEWPOSITION.size()},
            CardTypeView, state.queue, CardTypeRelationsRef, window);
  list.Q = &state.queue;
  ViewAddSortOrder(list);

  FieldRef* record = NewRef(CardTypeRec.CARDTYPE.chars, 20);
  FieldRef* row = NewRef(list.Q->Buffer()->CARDTYPE.chars, 20);
  ListAddDisplayPair(list, record, row);
  DisposeRef(record);
  DisposeRef(row);

  record = NewRef(CardTypeRec.CARDTYPE.chars, 20);
  FieldRef* selected = NewRef(SelectedCardType.chars, 20);
  ListAddTargetPair(list, record, selected);
  DisposeRef(record);
  DisposeRef(selected);

  window.WinAddDropList(list);
  list.DEFAULTFILL = 0;
}

}  // namespace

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
  ConfigureCardTypeList(*this, *state);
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
