/*
 * Ties the prefix table, its record buffer and its key to a file manager; the rule rebuild reads
 * the table through PrefixFileRef, which is null outside set-up and shut-down.
 */
#include "app/PrefixFile.h"

#include "app/Dictionary.h"
#include "app/Globals.h"
#include "app/TableFileSetUp.h"
#include "app/Tables.h"

uint8_t PrefixFile::FileOpen() {
  return FileOpenBase();
}

void PrefixFileSetUp(PrefixFile& file) {
  TableFileSetUp(file, PrefixTable, {&PrefixRec, &PrefixRecordType, sizeof PrefixRec},
                 CCP_KeyCardType, "CCP:KeyCardType");
  PrefixFileRef = &file;
}

void PrefixFileShutDown(PrefixFile& file) {
  TableFileShutDown(file);
  PrefixFileRef = nullptr;
}
