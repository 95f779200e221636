// The prefix table's relation manager. It names the card-type table as related,
// with no link fields, so that opening or closing the prefix table takes the
// card-type table along.
#pragma once

#include "classlib/FileRelations.h"

class PrefixRelations : public FileRelations {
 public:
  // PrefixRelationsShutDown: shuts the prefix file manager down, releases the
  // rows and sets PrefixRelationsRef to none.
  void RelShutDown() override;
};

// Sets up the prefix file manager, then this manager with its row, which names
// the card-type manager through CardTypeRelationsRef.
void PrefixRelationsSetUp(PrefixRelations& relations);
void PrefixRelationsAddRelated(PrefixRelations& relations);
