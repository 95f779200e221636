/*
 * Keeps the process-wide change count of instances, and gives up what an instance holds when it
 * goes.
 */
#include "driver/Instance.h"

namespace {

std::atomic<uint64_t> generation{1};

}  // namespace

void InstancesChanged() {
  generation.fetch_add(1, std::memory_order_acq_rel);
}

uint64_t InstancesGeneration() {
  return generation.load(std::memory_order_acquire);
}

TableInstances::~TableInstances() {
  InstancesChanged();
}

Instance::~Instance() {
  // Statements are finalized before the data file's use is released.
  for (sqlite3_stmt* statement : byKey) SqlFinalize(statement);
  SqlFinalize(atPosition);
  SqlFinalize(inRecordOrder);
  if (file != nullptr) DataFileRelease(file);
}
