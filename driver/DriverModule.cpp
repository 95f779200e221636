#include "driver/DriverModule.h"

#include <array>

namespace {

// The driver opens nothing until a table is opened, and a halt ends the
// process, which releases every lock and file it holds; so both steps are empty.
void InitFileLayer(int /*flag*/) {}

constexpr std::array<ModuleInitializer, 1> kModules = {{
    {"file layer", 5, InitFileLayer},
}};

}  // namespace

std::span<const ModuleInitializer> DriverModules() {
  return kModules;
}
