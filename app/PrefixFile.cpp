#include "app/PrefixFile.h"

#include "app/Dictionary.h"
#include "app/Globals.h"
#include "app/Managers.h"
#include "app/Tables.h"

uint8_t PrefixFile::FileOpen() {
  return FileOpenBase();
}

void PrefixFileSetUp(PrefixFile& file) {
  FileSetUp(file, PrefixTable, Errors);
  file.BUFFER = {&PrefixRec, &PrefixRecordType, sizeof PrefixRec};
  // The defaults that FileSetUp has given, restated as this table relies on them.
  file.CREATE = 1;
  file.LOCKRECOVER = 10;
  FileAddKey(file, CCP_KeyCardType, "CCP:KeyCardType", 0);
  PrefixFileRef = &file;
}

void PrefixFileShutDown(PrefixFile& file) {
  FileShutDown(file);
  PrefixFileRef = nullptr;
}
