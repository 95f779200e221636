/*
 * Hands each thread a number from a shared atomic counter, once.
 */
#include "Thread.h"

#include <atomic>

namespace {
std::atomic<int32_t> nextNumber{1};
}

int32_t ThreadNumber() {
  thread_local const int32_t number = nextNumber.fetch_add(1);
  return number;
}
