#include "runtime/RuntimeModules.h"

#include <array>

#include "runtime/Thread.h"

namespace {

// The runtime core keeps no state that needs making or releasing at a step of
// its own except the thread numbering: the starting thread becomes thread 1.
void InitRuntimeCore(int flag) {
  if (flag == INIT_START) ThreadNumber();
}

constexpr std::array<ModuleInitializer, 1> kModules = {{
    {"runtime core", 100, InitRuntimeCore},
}};

}  // namespace

std::span<const ModuleInitializer> RuntimeModules() {
  return kModules;
}
