/*
 * Holds the four managers with the references to them, and drives their start and end. Binding
 * precedes set-up because the card-type manager's row already takes PrefixRelationsRef, which
 * would otherwise still be null.
 */
#include "app/Dictionary.h"

CardTypeFile CardTypeFileManager;
PrefixFile PrefixFileManager;
CardTypeRelations CardTypeRelationsManager;
PrefixRelations PrefixRelationsManager;

CardTypeFile* CardTypeFileRef = nullptr;
PrefixFile* PrefixFileRef = nullptr;
CardTypeRelations* CardTypeRelationsRef = nullptr;
PrefixRelations* PrefixRelationsRef = nullptr;

void DictionaryInit() {
  DictionaryBindRelations();
  DictionarySetUpRelations();
}

void DictionaryKill() {
  DictionaryKillRelations();
}

void DictionaryBindRelations() {
  CardTypeRelationsRef = &CardTypeRelationsManager;
  PrefixRelationsRef = &PrefixRelationsManager;
}

void DictionarySetUpRelations() {
  CardTypeRelationsSetUp(CardTypeRelationsManager);
  PrefixRelationsSetUp(PrefixRelationsManager);
}

// Card types first, as they were set up. Through FileRelations, so that each
// manager's own shut-down runs.
void DictionaryKillRelations() {
  FileRelations& cardTypes = CardTypeRelationsManager;
  FileRelations& prefixes = PrefixRelationsManager;
  // This call sets CardTypeRelationsRef to null; the prefix shut-down still finds its manager, as
  // both are reached through the objects and not the references.
  cardTypes.RelShutDown();
  prefixes.RelShutDown();
}
