/*
 * Links a card type to its prefix rows and starts and ends the table's file manager along with the
 * relation manager.
 */
#include "app/CardTypeRelations.h"

#include "app/Dictionary.h"
#include "app/Globals.h"
#include "app/Tables.h"

void CardTypeRelationsSetUp(CardTypeRelations& relations) {
  CardTypeFileSetUp(CardTypeFileManager);
  // CardTypeFileRef is null until the file manager's set-up has bound it, so these two calls can't
  // change places.
  RelSetUp(relations, *CardTypeFileRef, 1);
  CardTypeRelationsAddRelated(relations);
}

void CardTypeRelationsAddRelated(CardTypeRelations& relations) {
  RelAddRelatedWithRules(relations, PrefixRelationsRef, RELATION_NONE, RELATION_NONE,
                         &CCP_KeyCardType);
  RelAddLinkFields(relations, CardTypeRec.CARDTYPE.chars, CardTypeRec.CARDTYPE.size(),
                   PrefixRec.CARDTYPE.chars, PrefixRec.CARDTYPE.size());
}

void CardTypeRelations::RelShutDown() {
  CardTypeFileShutDown(CardTypeFileManager);
  RelShutDownBase();
  CardTypeRelationsRef = nullptr;
}
