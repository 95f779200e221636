// Data files for tests: MORVANE.RDB made in a test's directory with the
// sqlcipher shell, from the program's own table definitions plus the rows a
// test gives, as a person filling the tables would. QEL_SOURCE_DIR names the
// source tree.
#pragma once

#include <cstdio>
#include <string>

#include "tests/support/FileBytes.h"

namespace testdata {

inline constexpr const char* kPassword = "Sess10n!";

// Makes DIR/MORVANE.RDB holding the two tables and the rows of `sql`.
inline bool MakeDataFile(const std::string& dir, const std::string& sql) {
  const std::string script = "PRAGMA key = '" + std::string(kPassword) + "';\n" +
                             FileBytes(QEL_SOURCE_DIR "/data/01-tables.sql") + sql + "\n";
  const std::string command = "sqlcipher '" + dir + "/MORVANE.RDB' > /dev/null";
  FILE* shell = popen(command.c_str(), "w");
  if (shell == nullptr) return false;
  fwrite(script.data(), 1, script.size(), shell);
  return pclose(shell) == 0;
}

// Makes DIR/MORVANE.RDB from the demo rules in data/.
inline bool MakeDemoDataFile(const std::string& dir) {
  return MakeDataFile(dir, FileBytes(QEL_SOURCE_DIR "/data/02-card-types.sql"));
}

}  // namespace testdata
