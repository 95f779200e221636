// The runtime core's own module initialisers, for the image's module table.
// They carry priorities above every other layer's, so the runtime is up before
// any other start step and still up during the last exit step.
#pragma once

#include <span>

#include "runtime/Module.h"

std::span<const ModuleInitializer> RuntimeModules();
