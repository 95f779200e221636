/*
 * Fills the drop-down list from the card-type view and, on an accepted event, turns matching
 * prefix rows into rules. The two halves meet in global data: the list leaves its record in
 * CardTypeRec and the choice in SelectedCardType, and the rebuild reads both. The base handling
 * therefore runs before the rebuild looks at either.
 */
#include "app/CardTypeDropList.h"

#include "app/Dictionary.h"
#include "app/Globals.h"
#include "app/MainWindow.h"
#include "app/PrefixFile.h"
#include "app/RuleList.h"
#include "app/Tables.h"
#include "classlib/FieldRef.h"
#include "classlib/Level.h"

RecordView CardTypeView;

void CardTypeDropList::ListOnAccepted() {
  RebuildCardRules(*this);
}

void ConfigureCardTypeList(CardTypeDropList& list, FormWindow& window, Queue<DropListRow>& queue) {
  DropListRow& row = *queue.Buffer();
  ListSetUp(list, kCardTypeList, FieldRef{row.VIEWPOSITION.chars, row.VIEWPOSITION.size()},
            CardTypeView, queue, CardTypeRelationsRef, window);
  list.Q = &queue;
  ViewAddSortOrder(list);

  auto record = NewRef(CardTypeRec.CARDTYPE.chars, 20);
  auto shown = NewRef(row.CARDTYPE.chars, 20);
  ListAddDisplayPair(list, record.get(), shown.get());
  DisposeRef(record);
  DisposeRef(shown);

  record = NewRef(CardTypeRec.CARDTYPE.chars, 20);
  auto selected = NewRef(SelectedCardType.chars, 20);
  ListAddTargetPair(list, record.get(), selected.get());
  DisposeRef(record);
  DisposeRef(selected);

  window.WinAddDropList(list);
  list.DEFAULTFILL = 0;
}

void RebuildCardRules(CardTypeDropList& list) {
  list.ListOnAcceptedBase();
  if (RuleList.Records() > 0) RuleList.Free();
  // The key takes its start value from the prefix record buffer, so the card type must be there
  // before the positioning.
  PrefixRec.CARDTYPE = CardTypeRec.CARDTYPE;
  PrefixFileRef->FileSetByKey(CCP_KeyCardType);
  for (;;) {
    // 5 (the end, or a read error that has been reported) and 3 end it.
    if (PrefixFileRef->FileNextRecord() != LEVEL_BENIGN) break;
    // The key ignores letter case and the reading runs on to the end of the table, so this exact
    // comparison keeps other rows out: with "Gold" selected, a "GOLD" row is skipped. Such a row
    // may stand between two matches, hence no early stop.
    if (!(PrefixRec.CARDTYPE.view() == SelectedCardType.view())) continue;
    RuleBuffer.CARDTYPE = CardTypeRec.CARDTYPE;
    RuleBuffer.NUMPREFIX = PrefixRec.PREFIXNO;
    RuleBuffer.NUMLENGTH = PrefixRec.NUMBERLENGTH;
    RuleBuffer.MOD10RULE = CardTypeRec.MOD10CHECK;
    RuleList.Add();
  }
}
