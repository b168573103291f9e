// Order and colour conversion of a UHD fp32 frame, each timed against memcpy of the frame's bytes
// in the same run; the counter ratio is the conversion's time over the copy's.
#include <ATen/ATen.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <vector>

#include "support/PairedTiming.h"
#include "tensor/QuarnTensor.h"

namespace {

constexpr std::int64_t frameWidth = 3840;
constexpr std::int64_t frameHeight = 2160;
constexpr std::int64_t frameChannels = 4;

// A host-like frame: four interleaved channels, rows outermost ("bhwc"), wrapped without copying.
struct Frame {
    std::vector<float> pixels = std::vector<float>(frameWidth * frameHeight * frameChannels);
    std::vector<float> copy = std::vector<float>(pixels.size());
    quarn::QuarnTensor tensor;

    Frame() {
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<float>(i % 251) / 251.0f;
        tensor = quarn::QuarnTensor::fromBlob(pixels.data(), {1, frameHeight, frameWidth, frameChannels},
                                              quarn::orderBhwc, quarn::deviceCpu, quarn::typeFp32, quarn::colorArgb);
    }
    std::size_t bytes() const { return pixels.size() * sizeof(float); }
};

// Times `convert` (which must materialise its result) against memcpy of the frame's bytes.
void againstMemcpy(benchmark::State& state, const std::function<quarn::QuarnTensor(const Frame&)>& convert) {
    Frame frame;
    quarn::bench::compare(
        state,
        [&] {
            std::memcpy(frame.copy.data(), frame.pixels.data(), frame.bytes());
            benchmark::DoNotOptimize(frame.copy.data());
            benchmark::ClobberMemory();
        },
        [&] {
            const quarn::QuarnTensor result = convert(frame);
            benchmark::DoNotOptimize(result.tensor.data_ptr());
        });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(frame.bytes()));
}

void BM_ConvertOrderBhwcToBchw(benchmark::State& state) {
    // The permutation itself is a view; contiguous() moves the data, as every consumer does.
    againstMemcpy(state, [](const Frame& f) { return f.tensor.convertOrder(quarn::orderBchw).contiguous(); });
}

void BM_ConvertColorArgbToRgb(benchmark::State& state) {
    const double scales[3] = {100.0, 50.0, 110.0};
    againstMemcpy(state, [&](const Frame& f) { return f.tensor.convertColorFormat(quarn::colorRgb, scales); });
}

BENCHMARK(BM_ConvertOrderBhwcToBchw)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ConvertColorArgbToRgb)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
