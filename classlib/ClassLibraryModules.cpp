#include "classlib/ClassLibraryModules.h"

#include <array>

#include "runtime/ControlKinds.h"

namespace {

// The class library's managers are set up by the program's own steps, so
// three of its initialisers have nothing to prepare; they keep their places in
// the table.
void InitErrorMessages(int /*flag*/) {}
void InitFileManagers(int /*flag*/) {}
void InitWindowManagers(int /*flag*/) {}

// The kinds of control that the class library's own windows use.
void InitClassLibraryControls(int flag) {
  if (flag != INIT_START) return;
  InstallEntryControlFactory();
  InstallButtonControlFactory();
  InstallListControlFactory();
}

constexpr std::array<ModuleInitializer, 4> kModules = {{
    {"class library errors", 5, InitErrorMessages},
    {"class library files", 5, InitFileManagers},
    {"class library windows", 5, InitWindowManagers},
    {"class library controls", 5, InitClassLibraryControls},
}};

}  // namespace

std::span<const ModuleInitializer> ClassLibraryModules() {
  return kModules;
}
