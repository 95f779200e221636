/*
 * Fills a list control's queue from a table and, on a choice, copies the chosen record into
 * variables. Both paths read through one view into the table's record buffer, which the field
 * pairs copy from, so copying must come before the next read. ListSetUp must run first, because
 * the other functions use the view and pair lists it binds. A fill that chooses a row ends in the
 * same handling as a new selection.
 */
#include "classlib/LookupDropList.h"

#include "classlib/FileAccess.h"
#include "classlib/FileRelations.h"
#include "classlib/FormWindow.h"
#include "classlib/Level.h"
#include "classlib/RecordView.h"
#include "runtime/Text.h"
#include "runtime/Window.h"

namespace {

void Copy(const FieldPair& pair) {
  TextStore(pair.to.address, pair.to.length, pair.from.view());
}

}  // namespace

void ListSetUp(LookupDropList& list, int32_t control, FieldRef viewPosition, RecordView& view,
               QueueBase& queue, FileRelations* primary, FormWindow& window) {
  list.LISTCONTROL = control;
  list.LISTQUEUE = &queue;
  list.VIEWPOSITION = viewPosition;
  list.WINDOW = &window;
  list.VIEW = &view;
  list.PRIMARY = primary;
  list.DEFAULTFILL = 1;
  list.INITSYNCPAIR = 1;
  list.DISPLAYFIELDS = std::make_unique<std::vector<FieldPair>>();
  list.UPDATEFIELDS = std::make_unique<std::vector<FieldPair>>();
  // The view reads the primary manager's table; it gets its sort orders next.
  if (primary != nullptr && primary->ME != nullptr && primary->ME->FILE != nullptr) {
    view.ViewSetUp(*primary->ME->FILE);
  }
}

void ViewAddSortOrder(LookupDropList& list) {
  list.VIEW->ViewAddSortOrder();
}

void ListAddDisplayPair(LookupDropList& list, const FieldRef* from, const FieldRef* to) {
  list.DISPLAYFIELDS->push_back({*from, *to});
}

void ListAddTargetPair(LookupDropList& list, const FieldRef* from, const FieldRef* to) {
  list.UPDATEFIELDS->push_back({*from, *to});
}

uint8_t LookupDropList::ListDispatchEvent(const Event& event) {
  switch (event.kind) {
    case EventKind::Accepted:
      ListOnAccepted();
      break;
    case EventKind::NewSelection:
      if (event.control == LISTCONTROL) ListOnNewSelectionOf();
      break;
    default:
      break;
  }
  return LEVEL_BENIGN;
}

// INITSYNCPAIR counts from 1, so 1 picks element 0; 0 or a number past the last pair matches no
// row.
bool LookupDropList::ListRowIsCurrentValue() const {
  if (!UPDATEFIELDS || INITSYNCPAIR < 1 || INITSYNCPAIR > UPDATEFIELDS->size()) return false;
  const FieldPair& pair = (*UPDATEFIELDS)[INITSYNCPAIR - 1];
  return TextCompare(pair.from.view(), pair.to.view()) == 0;
}

void LookupDropList::ListFill(bool force) {
  if (LOADED && !force) return;
  // Set before the reading: the selection handling below refreshes the window, and an unforced
  // fill coming from that refresh must return at once.
  LOADED = 1;
  ShowWaitCursor();
  LISTQUEUE->Free();
  // A failure to open or position the view has been reported; the reading
  // below then simply finds no record.
  if (VIEW->ViewOpen() == LEVEL_BENIGN) VIEW->ViewSetStart();
  size_t chosen = 0;
  while (VIEW->ViewIsOpen() && VIEW->ViewNext() == LEVEL_BENIGN) {
    for (const FieldPair& pair : *DISPLAYFIELDS) Copy(pair);
    TextStore(VIEWPOSITION.address, VIEWPOSITION.length, VIEW->ViewPosition());
    LISTQUEUE->Add();
    // Only the first match counts, and its row number is the record count just after Add: a first
    // match on the third record gives 3.
    if (chosen == 0 && ListRowIsCurrentValue()) chosen = LISTQUEUE->Records();
  }
  VIEW->ViewClose();
  if (chosen == 0 && DEFAULTFILL && LISTQUEUE->Records() > 0) chosen = 1;
  ListSetChoice(LISTCONTROL, static_cast<int32_t>(chosen));
  // With no row chosen this is skipped, so the variables keep their values instead of being
  // blanked.
  if (chosen != 0) ListOnNewSelectionOf();
  ListSetScrollBar(LISTCONTROL,
                   LISTQUEUE->Records() > static_cast<size_t>(ListDropRows(LISTCONTROL)));
  RestoreCursor();
}

void LookupDropList::ListOnNewSelectionOf() {
  const int32_t chosen = ListGetChoice(LISTCONTROL);
  bool read = false;
  if (chosen != 0 && LISTQUEUE->Get(static_cast<size_t>(chosen))) {
    // Get has brought back the row's stored position in VIEWPOSITION; the fill closed the view, so
    // it is opened and positioned again before the reread.
    if (VIEW->ViewOpen() == LEVEL_BENIGN && VIEW->ViewSetStart() == LEVEL_BENIGN) {
      read = VIEW->ViewReget(VIEWPOSITION.view()) == LEVEL_BENIGN;
    }
    VIEW->ViewClose();
  }
  for (const FieldPair& pair : *UPDATEFIELDS) {
    if (read) {
      Copy(pair);
    } else {
      TextBlank(pair.to.address, pair.to.length);
    }
  }
  // The blanked variables stand for no row: the list must not show the row
  // whose record could not be read as the one chosen.
  if (!read) ListSetChoice(LISTCONTROL, 0);
  WINDOW->WinRefresh(false);
}

// VIEW is null when ListSetUp never ran; the queue keeps its rows.
void LookupDropList::ListShutDown() {
  DISPLAYFIELDS.reset();
  UPDATEFIELDS.reset();
  if (VIEW != nullptr) VIEW->ViewShutDown();
}
