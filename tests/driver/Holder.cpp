// Holds DIR/MORVANE.RDB from another process, for the tests of sharing and of
// locks between processes. With a mode number it holds the prefix table open
// in that mode; with "lock" it holds a write lock on the whole data file, as
// the sqlcipher shell does inside BEGIN EXCLUSIVE, keyed with the password that
// the environment holds. Writes "y" (or "n" when it fails to) to standard
// output, then waits until standard input is closed.
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "driver/Sql.h"
#include "tests/driver/TestTables.h"

namespace {

void WaitForRelease() {
  char ignored;
  while (read(STDIN_FILENO, &ignored, 1) > 0) {
  }
}

int HoldWriteLock(const std::string& dir) {
  const char* password = std::getenv(kPasswordSetting);
  sqlite3* db = nullptr;
  const bool held =
      password != nullptr &&
      SqlOpen((dir + "/MORVANE.RDB").c_str(), &db, SQLITE_OPEN_READWRITE) == SQLITE_OK &&
      SqlKey(db, password) == SQLITE_OK && SqlExec(db, "BEGIN EXCLUSIVE") == SQLITE_OK;
  if (write(STDOUT_FILENO, held ? "y" : "n", 1) != 1) return 1;
  WaitForRelease();
  if (held) SqlExec(db, "ROLLBACK");
  SqlClose(db);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  if (std::string_view(argv[2]) == "lock") return HoldWriteLock(argv[1]);
  UsePassword();
  TestTables tables(argv[1]);
  const auto mode = static_cast<uint8_t>(std::atoi(argv[2]));
  const bool opened = DriverOpen(tables.ccp, mode) == DRIVER_OK;
  if (write(STDOUT_FILENO, opened ? "y" : "n", 1) != 1) return 1;
  WaitForRelease();
  DriverClose(tables.ccp);
  return 0;
}
