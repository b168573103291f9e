// The antialiased bilinear resize against LibTorch's own in the same run; the counter ratio is our
// time over LibTorch's, "threads" the size of LibTorch's pool both ran on.
#include <ATen/ATen.h>
#include <ATen/Parallel.h>
#include <benchmark/benchmark.h>

#include "support/PairedTiming.h"
#include "tensor/AntialiasedBilinear.h"

namespace {

// Arguments: input side, output side (square, three channels, a batch of one).
void BM_AntialiasedBilinearVsLibTorch(benchmark::State& state) {
    const std::int64_t in = state.range(0);
    const std::int64_t out = state.range(1);
    const at::Tensor input = at::rand({1, 3, in, in});
    quarn::bench::compare(
        state,
        [&] {
            const at::Tensor r =
                at::_upsample_bilinear2d_aa(input, {out, out}, false, c10::nullopt, c10::nullopt);
            benchmark::DoNotOptimize(r.data_ptr());
        },
        [&] {
            const at::Tensor r = quarn::antialiasedBilinear(input, out, out);
            benchmark::DoNotOptimize(r.data_ptr());
        });
    state.counters["threads"] = at::get_num_threads();
}

// The generated 128 x 128 frame fitted to a 1080p output, and the other way.
BENCHMARK(BM_AntialiasedBilinearVsLibTorch)
    ->Args({128, 1080})
    ->Args({1080, 128})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
