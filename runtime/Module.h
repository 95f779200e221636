// The module table of the program image and its initialisers.
//
// Every layer contributes initialisers, each with a priority. Start steps run
// highest priority first and, within one priority, in table order; exit steps
// run in exactly the reverse order when the program halts.
#pragma once

#include <span>
#include <string_view>
#include <vector>

enum InitFlag : int { INIT_START = 0, INIT_EXIT = 1 };

struct ModuleInitializer {
  std::string_view name;
  int priority;
  void (*step)(int flag);
};

// What the program hands to the runtime at start-up: the image's module table,
// with the program's own initialisers in it.
struct ModuleDescriptor {
  std::span<const ModuleInitializer> modules;
};

// The image's initialisers in the order in which their start steps run.
std::vector<ModuleInitializer> ModuleStartOrder(std::span<const ModuleInitializer> modules);
