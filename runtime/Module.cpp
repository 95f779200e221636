/*
 * Sorts a copy of the module table by falling priority.
 */
#include "Module.h"

#include <algorithm>

std::vector<ModuleInitializer> ModuleStartOrder(std::span<const ModuleInitializer> modules) {
  std::vector<ModuleInitializer> order(modules.begin(), modules.end());
  // Stability keeps ties in table order: priorities 5, 9, 5 come out as second, first, third.
  std::stable_sort(order.begin(), order.end(),
                   [](const ModuleInitializer& a, const ModuleInitializer& b) {
                     return a.priority > b.priority;
                   });
  return order;
}
