#include "runtime/qt/QtModules.h"

#include <array>

#include "runtime/WindowBackend.h"
#include "runtime/qt/QtMessageBoxes.h"
#include "runtime/qt/QtWindowBackend.h"

namespace {

// The QApplication, once made, lives until the process ends: the halt that
// follows the last exit step ends the process without unwinding.
void InitQtLayer(int flag) {
  static QtMessageBoxes boxes;
  static QtWindowBackend windows;
  SetMessageBoxBackend(flag == INIT_START ? &boxes : nullptr);
  SetWindowBackend(flag == INIT_START ? &windows : nullptr);
}

constexpr std::array<ModuleInitializer, 1> kModules = {{
    {"runtime qt", 50, InitQtLayer},
}};

}  // namespace

std::span<const ModuleInitializer> QtRuntimeModules() {
  return kModules;
}
