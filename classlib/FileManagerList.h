// The class library's list of file managers, one per table that has one set up.
//
// FileSetUp enters a file manager under its table and FileShutDown takes it
// out; a record view finds its table's file manager here. The list is shared by
// every thread.
#pragma once

#include "driver/Table.h"

class FileAccess;

void RegisterFileManager(FileAccess& file);
void UnregisterFileManager(FileAccess& file);

// The file manager registered for `table`; nullptr when there is none.
FileAccess* FindFileManager(const Table& table);
