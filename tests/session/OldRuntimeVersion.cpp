#include "runtime/Program.h"

// An older runtime than the one qel is built for, so that the version check
// refuses it.
RuntimeVersionNumber RuntimeVersion() {
  return {5, 1, 3};
}
