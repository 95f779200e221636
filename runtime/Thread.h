// Thread numbers. Per-thread values of the program are plain thread_local
// variables; this gives each thread the number that per-thread state rows and
// the error manager's procedure names are kept under.
#pragma once

#include <cstdint>

// The running thread's number: 1 for the thread that started the runtime, then
// 2, 3, ... in the order in which threads first ask.
int32_t ThreadNumber();
