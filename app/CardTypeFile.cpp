/*
 * Ties the card-type table, its record buffer and its one key to a file manager, which
 * CardTypeFileRef names from the end of set-up until shut-down.
 */
#include "app/CardTypeFile.h"

#include "app/Dictionary.h"
#include "app/Globals.h"
#include "app/TableFileSetUp.h"
#include "app/Tables.h"

uint8_t CardTypeFile::FileOpen() {
  return FileOpenBase();
}

void CardTypeFileSetUp(CardTypeFile& file) {
  TableFileSetUp(file, CardTypeTable, {&CardTypeRec, &CardTypeRecordType, sizeof CardTypeRec},
                 CCT_KeyCardType, "CCT:KeyCardType");
  CardTypeFileRef = &file;
}

void CardTypeFileShutDown(CardTypeFile& file) {
  TableFileShutDown(file);
  CardTypeFileRef = nullptr;
}
