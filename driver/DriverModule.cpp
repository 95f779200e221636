#include "driver/DriverModule.h"

#include <array>

#include "driver/OpenAheadInt.h"

namespace {

// The driver opens nothing until a table is opened, and a halt ends the
// process, which releases every lock and file it holds. The exit step only
// lets go of the attempts at opening ahead (driver/OpenAhead.h), whose threads
// end with the process.
void InitFileLayer(int flag) {
  if (flag == INIT_EXIT) OpenAheadLetGo();
}

constexpr std::array<ModuleInitializer, 1> kModules = {{
    {"file layer", 5, InitFileLayer},
}};

}  // namespace

std::span<const ModuleInitializer> DriverModules() {
  return kModules;
}
