// Sessions of qel in a test's directory, with the test data files' password.
#pragma once

#include <string>

#include "tests/support/DataFile.h"
#include "tests/support/Session.h"

namespace session {

using testdata::MakeDataFile;
using testdata::MakeDemoDataFile;

// Options for a session of qel in `dir` with the data files' password.
inline player::SessionOptions Options(const std::string& dir) {
  player::SessionOptions options;
  options.workDir = dir;
  options.environment = {{"QEL_OWNER_PASSWORD", testdata::kPassword}};
  return options;
}

}  // namespace session
