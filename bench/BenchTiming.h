// Timing for benchmarks that run the program's code and a bare query over the
// same rows in each iteration: the seconds since a start, the counters that
// report the bare time and the ratio of the two, and the loop that times both.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

using BenchClock = std::chrono::steady_clock;

inline double SecondsSince(BenchClock::time_point start) {
  return std::chrono::duration<double>(BenchClock::now() - start).count();
}

// `ours` and `bare` are the seconds summed over all iterations.
inline void ReportRatio(benchmark::State& state, double ours, double bare) {
  state.counters["bare_ms"] = bare * 1000 / static_cast<double>(state.iterations());
  state.counters["ratio"] = ours / bare;
}

// One benchmark of the program's code against bare code doing the same work.
// Each iteration runs prepare, times ours, runs afterOurs, times bare, runs
// afterBare and asks check; the untimed steps may be left empty. A false from
// ours or check ends the benchmark with `failure`.
struct OursAgainstBare {
  std::function<void()> prepare = nullptr;
  std::function<bool()> ours = nullptr;
  std::function<void()> afterOurs = nullptr;
  std::function<void()> bare = nullptr;
  std::function<void()> afterBare = nullptr;
  std::function<bool()> check = nullptr;
  const char* failure = "failed";
};

// Runs the iterations of `steps`; the iteration time is that of ours, and
// ReportRatio gives the counters.
inline void TimeOursAgainstBare(benchmark::State& state, const OursAgainstBare& steps) {
  double ours = 0;
  double bare = 0;
  for (auto _ : state) {
    if (steps.prepare) steps.prepare();
    auto start = BenchClock::now();
    const bool done = steps.ours();
    const double o = SecondsSince(start);
    if (!done) {
      state.SkipWithError(steps.failure);
      break;
    }
    if (steps.afterOurs) steps.afterOurs();
    start = BenchClock::now();
    steps.bare();
    const double b = SecondsSince(start);
    if (steps.afterBare) steps.afterBare();
    if (steps.check && !steps.check()) {
      state.SkipWithError(steps.failure);
      break;
    }
    ours += o;
    bare += b;
    state.SetIterationTime(o);
  }
  ReportRatio(state, ours, bare);
}
