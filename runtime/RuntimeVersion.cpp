#include "Program.h"

// The version of this runtime; kept apart so that an executable can be linked
// against another one.
RuntimeVersionNumber RuntimeVersion() {
  return {5, 2, 0};
}
