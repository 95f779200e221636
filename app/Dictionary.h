// The data dictionary: the two tables' file managers and relation managers,
// static objects for the whole run, and the four global references through
// which the rest of the program reaches them. DictionaryInit binds the relation
// references and sets the managers up, card types first; DictionaryKill shuts
// them down in the same order. Neither opens or closes a table.
#pragma once

#include "app/CardTypeFile.h"
#include "app/CardTypeRelations.h"
#include "app/PrefixFile.h"
#include "app/PrefixRelations.h"

extern CardTypeFile CardTypeFileManager;
extern PrefixFile PrefixFileManager;
extern CardTypeRelations CardTypeRelationsManager;
extern PrefixRelations PrefixRelationsManager;

// None until the managers' set-ups (the file references) or DictionaryInit
// (the relation references) bind them; none again after each shut-down.
extern CardTypeFile* CardTypeFileRef;
extern PrefixFile* PrefixFileRef;
extern CardTypeRelations* CardTypeRelationsRef;
extern PrefixRelations* PrefixRelationsRef;

// DictionaryBindRelations, then DictionarySetUpRelations.
void DictionaryInit();
// DictionaryKillRelations, and nothing else.
void DictionaryKill();

// Points both relation references at their managers, before either is set up,
// as each manager's set-up names the other through its reference.
void DictionaryBindRelations();
// CardTypeRelationsSetUp, then PrefixRelationsSetUp.
void DictionarySetUpRelations();
// RelShutDown of the card-type relation manager, then of the prefix one.
void DictionaryKillRelations();
