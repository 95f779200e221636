// The card-type table's relation manager: one card type to many prefix rows,
// linked from CCT:CARDTYPE to CCP:CARDTYPE through CCP:KeyCardType, with no
// update or delete rules. Opening or closing it takes the prefix table along.
#pragma once

#include "classlib/FileRelations.h"

class CardTypeRelations : public FileRelations {
 public:
  // CardTypeRelationsShutDown: shuts the card-type file manager down, releases
  // the rows and sets CardTypeRelationsRef to none.
  void RelShutDown() override;
};

// Sets up the card-type file manager, then this manager with its row. The row
// names the prefix manager through PrefixRelationsRef, which must be bound
// already; the prefix manager need not be set up yet.
void CardTypeRelationsSetUp(CardTypeRelations& relations);
void CardTypeRelationsAddRelated(CardTypeRelations& relations);
