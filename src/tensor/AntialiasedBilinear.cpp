#include "tensor/AntialiasedBilinear.h"

#include <ATen/Parallel.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tensor/AntialiasedBilinearPasses.h"

namespace quarn {

namespace {

using antialias::PassFunctions;

// Outputs per task: about as many elements as LibTorch's own loops give a thread at least.
constexpr std::int64_t elementsPerTask = 32768;

// The triangle filter. Its argument and result are floats, though it works in double.
float triangle(float x) {
    if (x < 0.0) x = -x;
    if (x < 1.0) return 1.0 - x;
    return 0.0;
}

// The taps of one axis, owning what antialias::Taps points to.
struct AxisTaps {
    std::vector<std::int64_t> first;
    std::vector<std::int64_t> count;
    std::vector<float> weights;
    std::int64_t stride = 0;

    antialias::Taps view() const { return {first.data(), count.data(), weights.data(), stride}; }
};

// Every step keeps LibTorch's types: the scale, support, centre and weights are floats, while
// the literals 0.5 and 1.0 lift parts of each expression to double before it is stored again.
// Changing any of them changes the last bit of some weights.
AxisTaps axisTaps(std::int64_t inSize, std::int64_t outSize) {
    const float scale = static_cast<float>(inSize) / outSize;
    const float support = (scale >= 1.0) ? (2 * 0.5) * scale : 2 * 0.5;
    AxisTaps taps;
    taps.stride = static_cast<std::int64_t>(std::ceil(support)) * 2 + 1;
    taps.first.resize(static_cast<std::size_t>(outSize));
    taps.count.resize(static_cast<std::size_t>(outSize));
    taps.weights.assign(static_cast<std::size_t>(outSize * taps.stride), 0.0f);
    const float invscale = (scale >= 1.0) ? 1.0 / scale : 1.0;
    for (std::int64_t i = 0; i < outSize; ++i) {
        const float center = scale * (i + 0.5);
        const std::int64_t xmin =
            std::max(static_cast<std::int64_t>(center - support + 0.5), std::int64_t{0});
        const std::int64_t xsize =
            std::min(static_cast<std::int64_t>(center + support + 0.5), inSize) - xmin;
        float* w = taps.weights.data() + i * taps.stride;
        float total = 0.0;
        for (std::int64_t j = 0; j < xsize; ++j) {
            w[j] = triangle((j + xmin - center + 0.5) * invscale);
            total += w[j];
        }
        if (total != 0.0) {
            for (std::int64_t j = 0; j < xsize; ++j) w[j] /= total;
        }
        taps.first[static_cast<std::size_t>(i)] = xmin;
        taps.count[static_cast<std::size_t>(i)] = xsize;
    }
    return taps;
}

// LibTorch runs the kernel it built for the best instruction set the CPU has, unless
// ATEN_CPU_CAPABILITY names one. Only its AVX2 and AVX-512 builds fuse the last taps'
// multiply-adds.
enum class Build { baseline, fusing, unknown };

Build libTorchBuild() {
#if !defined(__x86_64__)
    // Elsewhere even the baseline build may fuse as its compiler likes: left to LibTorch.
    return Build::unknown;
#else
    const bool hasFma = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    if (const char* forced = std::getenv("ATEN_CPU_CAPABILITY")) {
        if (std::strcmp(forced, "default") == 0) return Build::baseline;
        if (std::strcmp(forced, "avx2") == 0 || std::strcmp(forced, "avx512") == 0) {
            return hasFma ? Build::fusing : Build::unknown;
        }
    }
    return hasFma ? Build::fusing : Build::baseline;
#endif
}

Build machineBuild() {
    static const Build build = libTorchBuild();
    return build;
}

template <typename Pass>
void runPass(antialias::PassFunction function, const Pass& pass, std::int64_t rows,
             std::int64_t rowLength) {
    const std::int64_t grain =
        std::max<std::int64_t>(1, elementsPerTask / std::max<std::int64_t>(1, rowLength));
    at::parallel_for(0, rows, grain,
                     [&](std::int64_t begin, std::int64_t end) { function(&pass, begin, end); });
}

}  // namespace

bool antialiasedBilinearCovers(const at::Tensor& input, std::int64_t height, std::int64_t width) {
    return machineBuild() != Build::unknown && input.device().is_cpu() &&
           input.scalar_type() == at::kFloat && input.layout() == at::kStrided &&
           input.dim() == 4 && input.numel() > 0 && height > 0 && width > 0 &&
           !input.requires_grad();
}

at::Tensor antialiasedBilinear(const at::Tensor& input, std::int64_t height, std::int64_t width) {
    const at::Tensor source = input.contiguous();
    const std::int64_t planes = source.size(0) * source.size(1);
    const std::int64_t inHeight = source.size(2);
    const std::int64_t inWidth = source.size(3);
    const AxisTaps across = axisTaps(inWidth, width);
    const AxisTaps down = axisTaps(inHeight, height);
    const at::Tensor rows = at::empty({planes, inHeight, width}, source.options());
#if defined(__x86_64__)
    const PassFunctions passes =
        machineBuild() == Build::fusing ? antialias::fusedPasses() : antialias::plainPasses();
#else
    const PassFunctions passes{};
#endif

    // Along the rows first, into a float buffer, then down the columns.
    const antialias::HorizontalPass horizontal{source.data_ptr<float>(), rows.data_ptr<float>(),
                                               inWidth, width, across.view()};
    runPass(passes.horizontal, horizontal, planes * inHeight, width);

    at::Tensor output =
        at::empty({source.size(0), source.size(1), height, width}, source.options());
    const antialias::VerticalPass vertical{
        rows.data_ptr<float>(), output.data_ptr<float>(), inHeight, height, width, down.view()};
    runPass(passes.vertical, vertical, planes * height, width);

    // LibTorch lays its result out as the input suggests.
    const at::MemoryFormat format = input.suggest_memory_format();
    if (format == at::MemoryFormat::Contiguous) return output;
    return at::empty(output.sizes(), output.options().memory_format(format)).copy_(output);
}

}  // namespace quarn
