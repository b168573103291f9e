// World to tensor and tensor to world on UHD worlds of each depth, each timed against memcpy of
// the float side's bytes (a {1, 4, 2160, 3840} fp32 tensor) into memory touched before, in the
// same run; the counter memcpy_ratio is the conversion's time over the copy's.
//
// Each conversion is timed twice. "touched": the result goes into memory written before (the
// world to tensor result of the last iteration released and taken again; the same world and
// tensor each time). "fresh": as a real frame does it: the world to tensor result is fresh
// memory (as when the frame's result cache still holds the last results), and tensor to world
// starts from a tensor the model has just written, into a world the host has just filled.
#include <ATen/ATen.h>
#include <ATen/Parallel.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "aehost/WorldPixels.h"
#include "common/Logging.h"

namespace {

constexpr A_long worldWidth = 3840;
constexpr A_long worldHeight = 2160;
constexpr A_long rowPaddingPixels = 16;
constexpr std::size_t floatBytes = sizeof(float) * 4 * worldWidth * worldHeight;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A host world with padded rows, filled with a ramp.
struct World {
    const quarn::PixelFormatInfo& format;
    std::vector<unsigned char> memory;
    PF_EffectWorld record{};

    explicit World(PF_PixelFormat pixelFormat) : format(*quarn::pixelFormatInfo(pixelFormat)) {
        record.width = worldWidth;
        record.height = worldHeight;
        record.rowbytes = (worldWidth + rowPaddingPixels) * format.bytesPerPixel();
        memory.resize(static_cast<std::size_t>(record.rowbytes) * worldHeight);
        for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<unsigned char>(i % 101);
        if (format.bytesPerChannel == 4) {
            auto* values = reinterpret_cast<float*>(memory.data());
            for (std::size_t i = 0; i < memory.size() / 4; ++i) values[i] = static_cast<float>(i % 251) / 251.0f;
        }
        record.data = reinterpret_cast<PF_PixelPtr>(memory.data());
    }
};

// The baseline: the float side's bytes copied into memory touched before.
struct Copy {
    std::vector<unsigned char> from = std::vector<unsigned char>(floatBytes, 1);
    std::vector<unsigned char> to = std::vector<unsigned char>(floatBytes, 2);
    double seconds = 0.0;

    void run() {
        const auto start = Clock::now();
        std::memcpy(to.data(), from.data(), floatBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        seconds += secondsSince(start);
    }
};

// The conversions' info lines would be timed with them.
const bool quiet = (quarn::setLogLevels(quarn::logLevelWarn), true);

// Runs `conversion` (which returns the seconds of its timed part) against the copy, in turn.
template <typename Conversion>
void timeAgainstCopy(benchmark::State& state, Conversion conversion) {
    Copy copy;
    double convertSeconds = 0.0;
    for (auto _ : state) {
        const double converted = conversion();
        copy.run();
        convertSeconds += converted;
        state.SetIterationTime(converted);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(floatBytes));
    state.counters["memcpy_ms"] = 1e3 * copy.seconds / static_cast<double>(state.iterations());
    state.counters["memcpy_ratio"] = convertSeconds / copy.seconds;
    state.counters["threads"] = at::get_num_threads();
}

double timeRead(const World& world) {
    const auto start = Clock::now();
    const quarn::QuarnTensor t = quarn::pixelsToTensor(world.record, world.record.data, world.format,
                                                       quarn::RunFlags{}, quarn::InferenceOptions{});
    benchmark::DoNotOptimize(t.tensor.data_ptr());
    return secondsSince(start);
}

void worldToTensorTouched(benchmark::State& state, PF_PixelFormat pixelFormat) {
    World world(pixelFormat);
    timeRead(world);
    timeAgainstCopy(state, [&] { return timeRead(world); });
}

void worldToTensorFresh(benchmark::State& state, PF_PixelFormat pixelFormat) {
    // Two worlds of different heights in turn: the result released last never fits the next
    // one, so each result is fresh memory.
    World world(pixelFormat), shorter(pixelFormat);
    shorter.record.height -= 1;
    bool tall = true;
    timeAgainstCopy(state, [&] {
        tall = !tall;
        return timeRead(tall ? world : shorter);
    });
}

double timeWrite(const at::Tensor& source, World& world) {
    const auto start = Clock::now();
    const quarn::QuarnTensor tensor(source, quarn::orderBchw, quarn::colorArgb);
    quarn::writeColorsToHostMemory(quarn::worldColorTensor(tensor, world.record, world.format), world.record,
                                   world.record.data, world.format);
    benchmark::ClobberMemory();
    return secondsSince(start);
}

void tensorToWorldTouched(benchmark::State& state, PF_PixelFormat pixelFormat) {
    World world(pixelFormat);
    const at::Tensor source = at::rand({1, 4, worldHeight, worldWidth});
    timeAgainstCopy(state, [&] { return timeWrite(source, world); });
}

void tensorToWorldFresh(benchmark::State& state, PF_PixelFormat pixelFormat) {
    timeAgainstCopy(state, [&] {
        World world(pixelFormat);
        return timeWrite(at::rand({1, 4, worldHeight, worldWidth}), world);
    });
}

#define CONVERSION(function, name, format) \
    BENCHMARK_CAPTURE(function, name, format)->UseManualTime()->Unit(benchmark::kMillisecond)

CONVERSION(worldToTensorTouched, ARGB32, PF_PixelFormat_ARGB32);
CONVERSION(worldToTensorTouched, ARGB64, PF_PixelFormat_ARGB64);
CONVERSION(worldToTensorTouched, ARGB128, PF_PixelFormat_ARGB128);
CONVERSION(worldToTensorFresh, ARGB32, PF_PixelFormat_ARGB32);
CONVERSION(worldToTensorFresh, ARGB64, PF_PixelFormat_ARGB64);
CONVERSION(worldToTensorFresh, ARGB128, PF_PixelFormat_ARGB128);
CONVERSION(tensorToWorldTouched, ARGB32, PF_PixelFormat_ARGB32);
CONVERSION(tensorToWorldTouched, ARGB64, PF_PixelFormat_ARGB64);
CONVERSION(tensorToWorldTouched, ARGB128, PF_PixelFormat_ARGB128);
CONVERSION(tensorToWorldFresh, ARGB32, PF_PixelFormat_ARGB32);
CONVERSION(tensorToWorldFresh, ARGB64, PF_PixelFormat_ARGB64);
CONVERSION(tensorToWorldFresh, ARGB128, PF_PixelFormat_ARGB128);

}  // namespace
