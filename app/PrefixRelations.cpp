/*
 * Starts and ends the prefix table's file manager along with its relation manager, whose row takes
 * CardTypeRelationsRef, so that reference must be bound beforehand.
 */
#include "app/PrefixRelations.h"

#include "app/Dictionary.h"

void PrefixRelationsSetUp(PrefixRelations& relations) {
  PrefixFileSetUp(PrefixFileManager);
  RelSetUp(relations, *PrefixFileRef, 1);
  PrefixRelationsAddRelated(relations);
}

void PrefixRelationsAddRelated(PrefixRelations& relations) {
  RelAddRelated(relations, CardTypeRelationsRef);
}

void PrefixRelations::RelShutDown() {
  PrefixFileShutDown(PrefixFileManager);
  RelShutDownBase();
  PrefixRelationsRef = nullptr;
}
