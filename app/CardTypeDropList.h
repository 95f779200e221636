// The main window's card-type drop-down list. Beyond the class library's
// list it rebuilds the rule list after every accepted event of the window.
#pragma once

#include "app/DropListRow.h"
#include "classlib/LookupDropList.h"
#include "runtime/Queue.h"

class CardTypeDropList : public LookupDropList {
 public:
  void ListOnAccepted() override;  // RebuildCardRules

  Queue<DropListRow>* Q = nullptr;  // the list's queue, to reach its row buffer
};

// Empties the rule list and fills it with every prefix row, read by
// CCP:KeyCardType from the card-type record's card type to the end of the
// table, whose card type is exactly the selected card type (all 20 characters,
// letter case counting). A read error ends the reading; the rows read so far
// stay in the list.
void RebuildCardRules(CardTypeDropList& list);
