// The set-up that both tables' file managers share: the table's declaration,
// its record buffer and its one key, reporting through the program's error
// manager; and the opening of the table's data file ahead of its first open
// (driver/OpenAhead.h), which the shut-down ends when no open has taken it.
#pragma once

#include <string_view>

#include "classlib/FileAccess.h"

void TableFileSetUp(FileAccess& file, Table& table, RecordRef buffer, const Key& key,
                    std::string_view keyDescription);

void TableFileShutDown(FileAccess& file);
