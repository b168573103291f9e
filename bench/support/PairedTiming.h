#pragma once
// Times a baseline and a subject in turn within each iteration, so that the reported ratio holds
// while the machine's speed drifts: counters "baseline_ms" and "ratio" (subject / baseline).
#include <benchmark/benchmark.h>

#include <chrono>

namespace quarn::bench {

template <typename Baseline, typename Subject>
void compare(benchmark::State& state, Baseline baseline, Subject subject) {
    using Clock = std::chrono::steady_clock;
    double baselineSeconds = 0;
    double subjectSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        baseline();
        const auto t1 = Clock::now();
        subject();
        const auto t2 = Clock::now();
        baselineSeconds += std::chrono::duration<double>(t1 - t0).count();
        const double s = std::chrono::duration<double>(t2 - t1).count();
        subjectSeconds += s;
        state.SetIterationTime(s);
    }
    state.counters["baseline_ms"] = 1e3 * baselineSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = subjectSeconds / baselineSeconds;
}

}  // namespace quarn::bench
