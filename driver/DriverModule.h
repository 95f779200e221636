// The record file driver's module initialiser, for the image's module table.
#pragma once

#include <span>

#include "runtime/Module.h"

// One initialiser of priority 5, which stands behind the class library's.
std::span<const ModuleInitializer> DriverModules();
