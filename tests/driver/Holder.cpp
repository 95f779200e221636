// Holds the prefix table of DIR/MORVANE.RDB open, in the mode given, for the
// tests of sharing between processes. Writes "y" (or "n" when the open fails)
// to standard output, then waits until standard input is closed.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/driver/TestTables.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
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
