#include "classlib/ClassLibraryModules.h"

#include <array>

namespace {

// The class library's managers are set up by the program's own steps, so its
// initialisers have nothing to prepare; they keep their places in the table.
void InitErrorMessages(int /*flag*/) {}
void InitFileManagers(int /*flag*/) {}
void InitWindowManagers(int /*flag*/) {}
void InitClassLibraryControls(int /*flag*/) {}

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
