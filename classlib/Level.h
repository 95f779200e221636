// Result levels of the class library's operations.
#pragma once

#include <cstdint>

enum Level : uint8_t {
  LEVEL_BENIGN = 0,
  LEVEL_USER = 1,
  LEVEL_PROGRAM = 2,
  LEVEL_FATAL = 3,
  LEVEL_CANCEL = 4,
  LEVEL_NOTIFY = 5,  // end of file or refusal
};
