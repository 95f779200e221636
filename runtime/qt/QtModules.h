// The Qt layer's module initialiser, for the image's module table. Its start
// step installs the Qt message boxes and windows in the runtime core; it runs
// before every step of priority 5, and its exit step after them.
#pragma once

#include <span>

#include "runtime/Module.h"

std::span<const ModuleInitializer> QtRuntimeModules();
