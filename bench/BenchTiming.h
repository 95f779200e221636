// Timing for benchmarks that run the program's code and a bare query over the
// same rows in each iteration: the seconds since a start, and the counters
// that report the bare time and the ratio of the two.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

using BenchClock = std::chrono::steady_clock;

inline double SecondsSince(BenchClock::time_point start) {
  return std::chrono::duration<double>(BenchClock::now() - start).count();
}

// `ours` and `bare` are the seconds summed over all iterations.
inline void ReportRatio(benchmark::State& state, double ours, double bare) {
  state.counters["bare_ms"] = bare * 1000 / static_cast<double>(state.iterations());
  state.counters["ratio"] = ours / bare;
}
