#include "runtime/RuntimeModules.h"

#include <array>

#include "runtime/EndSignals.h"
#include "runtime/Thread.h"

namespace {

// The runtime core keeps no state that needs making or releasing at a step of
// its own except the thread numbering (the starting thread becomes thread 1)
// and the end signals, whose handlers stay until the process ends so that a
// signal during the halt changes nothing.
void InitRuntimeCore(int flag) {
  if (flag != INIT_START) return;
  ThreadNumber();
  InstallEndSignals();
}

constexpr std::array<ModuleInitializer, 1> kModules = {{
    {"runtime core", 100, InitRuntimeCore},
}};

}  // namespace

std::span<const ModuleInitializer> RuntimeModules() {
  return kModules;
}
