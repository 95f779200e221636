// The set-up that both tables' file managers share: the table's declaration,
// its record buffer and its one key, reporting through the program's error
// manager; and the opening of its data file ahead of the first open.
#pragma once

#include <string_view>

#include "classlib/FileAccess.h"

void TableFileSetUp(FileAccess& file, Table& table, RecordRef buffer, const Key& key,
                    std::string_view keyDescription);
