// The main window's card-type drop-down list. Beyond the class library's
// list it rebuilds the rule list after every accepted event of the window.
#pragma once

#include "app/DropListRow.h"
#include "classlib/FormWindow.h"
#include "classlib/LookupDropList.h"
#include "classlib/RecordView.h"
#include "runtime/Queue.h"

class CardTypeDropList : public LookupDropList {
 public:
  void ListOnAccepted() override;  // RebuildCardRules

  Queue<DropListRow>* Q = nullptr;  // the list's queue, to reach its row buffer
};

// The record view through which the list reads the card-type table; the main
// window procedure closes it once more when the window has gone.
extern RecordView CardTypeView;

// The list on control kCardTypeList of `window`: rows from the card-type view
// in its record order into `queue`, each showing CCT:CARDTYPE; a choice copies
// the chosen card type into the selected card type; no row is chosen in advance.
// Registers the list with the window, whose base set-up must have run.
void ConfigureCardTypeList(CardTypeDropList& list, FormWindow& window, Queue<DropListRow>& queue);

// Empties the rule list and fills it with every prefix row, read by
// CCP:KeyCardType from the card-type record's card type to the end of the
// table, whose card type is exactly the selected card type (all 20 characters,
// letter case counting). A read error ends the reading; the rows read so far
// stay in the list.
void RebuildCardRules(CardTypeDropList& list);
