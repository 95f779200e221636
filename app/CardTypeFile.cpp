#include "app/CardTypeFile.h"

#include "app/Dictionary.h"
#include "app/Globals.h"
#include "app/Managers.h"
#include "app/Tables.h"

uint8_t CardTypeFile::FileOpen() {
  return FileOpenBase();
}

void CardTypeFileSetUp(CardTypeFile& file) {
  FileSetUp(file, CardTypeTable, Errors);
  file.BUFFER = {&CardTypeRec, &CardTypeRecordType, sizeof CardTypeRec};
  // The defaults that FileSetUp has given, restated as this table relies on them.
  file.CREATE = 1;
  file.LOCKRECOVER = 10;
  FileAddKey(file, CCT_KeyCardType, "CCT:KeyCardType", 0);
  CardTypeFileRef = &file;
}

void CardTypeFileShutDown(CardTypeFile& file) {
  FileShutDown(file);
  CardTypeFileRef = nullptr;
}
