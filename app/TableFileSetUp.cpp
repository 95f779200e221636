#include "app/TableFileSetUp.h"

#include "app/Managers.h"

void TableFileSetUp(FileAccess& file, Table& table, RecordRef buffer, const Key& key,
                    std::string_view keyDescription) {
  FileSetUp(file, table, Errors);
  file.BUFFER = buffer;
  // The defaults that FileSetUp has given, restated as these tables rely on them.
  file.CREATE = 1;
  file.LOCKRECOVER = 10;
  FileAddKey(file, key, keyDescription, 0);
  // The file and the password are known from here on, so the key's derivation
  // can run while the program goes on towards its window.
  file.FileOpenAhead();
}
