// The class library's module initialisers, for the image's module table.
#pragma once

#include <span>

#include "runtime/Module.h"

// Four initialisers of priority 5, which stand behind the program's own.
std::span<const ModuleInitializer> ClassLibraryModules();
