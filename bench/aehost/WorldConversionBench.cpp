// World to tensor and tensor to world on UHD worlds of each depth, each timed against memcpy of
// the world's bytes in the same run; the counter memcpy_ratio is the conversion's time over the
// copy's.
#include <ATen/ATen.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "aehost/WorldPixels.h"

namespace {

constexpr A_long worldWidth = 3840;
constexpr A_long worldHeight = 2160;
constexpr A_long rowPaddingPixels = 16;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A host world with padded rows, filled with a ramp.
struct World {
    const quarn::PixelFormatInfo& format;
    std::vector<unsigned char> memory;
    std::vector<unsigned char> copy;
    PF_EffectWorld record{};

    explicit World(PF_PixelFormat pixelFormat) : format(*quarn::pixelFormatInfo(pixelFormat)) {
        record.width = worldWidth;
        record.height = worldHeight;
        record.rowbytes = (worldWidth + rowPaddingPixels) * format.bytesPerPixel();
        memory.resize(static_cast<std::size_t>(record.rowbytes) * worldHeight);
        copy.resize(memory.size());
        for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<unsigned char>(i % 101);
        if (format.bytesPerChannel == 4) {
            auto* values = reinterpret_cast<float*>(memory.data());
            for (std::size_t i = 0; i < memory.size() / 4; ++i) values[i] = static_cast<float>(i % 251) / 251.0f;
        }
        record.data = reinterpret_cast<PF_PixelPtr>(memory.data());
    }
};

double timeMemcpy(World& world) {
    const auto start = Clock::now();
    std::memcpy(world.copy.data(), world.memory.data(), world.memory.size());
    benchmark::DoNotOptimize(world.copy.data());
    benchmark::ClobberMemory();
    return secondsSince(start);
}

void finish(benchmark::State& state, const World& world, double convertSeconds, double copySeconds) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(world.memory.size()));
    state.counters["memcpy_ratio"] = copySeconds > 0.0 ? convertSeconds / copySeconds : 0.0;
}

void worldToTensor(benchmark::State& state, PF_PixelFormat pixelFormat) {
    World world(pixelFormat);
    double convertSeconds = 0.0, copySeconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const quarn::QuarnTensor t = quarn::pixelsToTensor(world.record, world.record.data, world.format,
                                                           quarn::RunFlags{}, quarn::InferenceOptions{});
        benchmark::DoNotOptimize(t.tensor.data_ptr());
        const double converted = secondsSince(start);
        copySeconds += timeMemcpy(world);
        convertSeconds += converted;
        state.SetIterationTime(converted);
    }
    finish(state, world, convertSeconds, copySeconds);
}

void tensorToWorld(benchmark::State& state, PF_PixelFormat pixelFormat) {
    World world(pixelFormat);
    const quarn::QuarnTensor source(at::rand({1, 4, worldHeight, worldWidth}), quarn::orderBchw, quarn::colorArgb);
    double convertSeconds = 0.0, copySeconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const at::Tensor rows = quarn::tensorToWorldRows(source, world.record, world.format);
        quarn::writeRowsToHostMemory(rows, world.record, world.record.data, world.format);
        benchmark::ClobberMemory();
        const double converted = secondsSince(start);
        copySeconds += timeMemcpy(world);
        convertSeconds += converted;
        state.SetIterationTime(converted);
    }
    finish(state, world, convertSeconds, copySeconds);
}

BENCHMARK_CAPTURE(worldToTensor, ARGB32, PF_PixelFormat_ARGB32)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(worldToTensor, ARGB64, PF_PixelFormat_ARGB64)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(worldToTensor, ARGB128, PF_PixelFormat_ARGB128)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tensorToWorld, ARGB32, PF_PixelFormat_ARGB32)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tensorToWorld, ARGB64, PF_PixelFormat_ARGB64)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tensorToWorld, ARGB128, PF_PixelFormat_ARGB128)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
