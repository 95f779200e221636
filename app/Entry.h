// The process entry and the program's three module initialisers.
#pragma once

#include <span>

#include "runtime/Module.h"

// Starts the runtime, checks its version, runs the main routine and halts with
// exit code 0; a runtime that refuses the program's version halts it with 1
// before the main routine. Never returns.
[[noreturn]] void EntryPoint();

void InitObjectTables(int flag);
void InitModuleData(int flag);
void RegisterControlKinds(int flag);

// The program image's module table: the program's three initialisers first,
// then those of the class library, the driver and the runtime.
std::span<const ModuleInitializer> ImageModuleTable();
