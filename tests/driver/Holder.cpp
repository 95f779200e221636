// Holds DIR/MORVANE.RDB from another process, for the tests of sharing and of
// locks between processes. With a mode number it holds the prefix table open
// in that mode; with "lock" it becomes the sqlcipher shell inside BEGIN
// EXCLUSIVE, which keeps every other connection from reading the file, keyed
// with the password that the environment holds. Writes "y" to standard output
// once it holds the file ("n", or nothing, when it cannot), then waits until
// standard input is closed; the shell then ends and its transaction with it.
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/driver/TestTables.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  if (std::string_view(argv[2]) == "lock") {
    const char* password = std::getenv(kPasswordSetting);
    const std::string key = std::string("PRAGMA key = '") + (password ? password : "") + "'";
    const std::string file = std::string(argv[1]) + "/MORVANE.RDB";
    execl(QEL_SQLCIPHER_SHELL, QEL_SQLCIPHER_SHELL, "-bail", "-batch", "-cmd", ".output /dev/null",
          "-cmd", key.c_str(), "-cmd", "BEGIN EXCLUSIVE", "-cmd", ".system printf y", file.c_str(),
          static_cast<char*>(nullptr));
    return 127;
  }
  UsePassword();
  TestTables tables(argv[1]);
  const auto mode = static_cast<uint8_t>(std::atoi(argv[2]));
  const bool opened = DriverOpen(tables.ccp, mode) == DRIVER_OK;
  if (write(STDOUT_FILENO, opened ? "y" : "n", 1) != 1) return 1;
  char ignored;
  while (read(STDIN_FILENO, &ignored, 1) > 0) {
  }
  DriverClose(tables.ccp);
  return 0;
}
