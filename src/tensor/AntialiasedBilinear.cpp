#include "tensor/AntialiasedBilinear.h"

#include <ATen/Parallel.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "tensor/AntialiasedBilinearPasses.h"
#include "tensor/ReusedBuffers.h"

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

template <typename Pass>
void runPass(antialias::PassFunction function, const Pass& pass, std::int64_t rows,
             std::int64_t rowLength) {
    const std::int64_t grain =
        std::max<std::int64_t>(1, elementsPerTask / std::max<std::int64_t>(1, rowLength));
    at::parallel_for(0, rows, grain,
                     [&](std::int64_t begin, std::int64_t end) { function(&pass, begin, end); });
}

at::Tensor resized(const at::Tensor& input, std::int64_t height, std::int64_t width,
                   const PassFunctions& passes) {
    const at::Tensor source = input.contiguous();
    const std::int64_t planes = source.size(0) * source.size(1);
    const std::int64_t inHeight = source.size(2);
    const std::int64_t inWidth = source.size(3);
    const AxisTaps across = axisTaps(inWidth, width);
    const AxisTaps down = axisTaps(inHeight, height);
    const at::Tensor rows = largeResult({planes, inHeight, width}, source.options());

    // Along the rows first, into a float buffer, then down the columns.
    const antialias::HorizontalPass horizontal{source.data_ptr<float>(), rows.data_ptr<float>(),
                                               inWidth, width, across.view()};
    runPass(passes.horizontal, horizontal, planes * inHeight, width);

    at::Tensor output = largeResult({source.size(0), source.size(1), height, width}, source.options());
    const antialias::VerticalPass vertical{
        rows.data_ptr<float>(), output.data_ptr<float>(), inHeight, height, width, down.view()};
    runPass(passes.vertical, vertical, planes * height, width);

    // LibTorch lays its result out as the input suggests.
    const at::MemoryFormat format = input.suggest_memory_format();
    if (format == at::MemoryFormat::Contiguous) return output;
    return at::empty(output.sizes(), output.options().memory_format(format)).copy_(output);
}

// Whether the passes give LibTorch's bytes for a few pictures whose taps number from 2 to 14,
// up and down, in both passes. They sum the taps as one of LibTorch's builds does; which build
// runs in this process (by the CPU, by ATEN_CPU_CAPABILITY, by how that LibTorch was compiled)
// is not for us to guess, so it is asked once, the way every later call would be compared.
bool sumsAsLibTorch(const PassFunctions& passes) {
    struct Probe {
        std::int64_t inHeight, inWidth, outHeight, outWidth;
    };
    for (const Probe p : {Probe{5, 6, 13, 17}, Probe{29, 31, 7, 5}, Probe{11, 3, 4, 9}}) {
        const at::Tensor picture =
            at::sin(at::arange(2 * p.inHeight * p.inWidth, at::kFloat) * 0.7311f).mul(977.0f).reshape(
                {1, 2, p.inHeight, p.inWidth});
        const at::Tensor expected =
            at::_upsample_bilinear2d_aa(picture, {p.outHeight, p.outWidth}, false, c10::nullopt, c10::nullopt);
        const at::Tensor ours = resized(picture, p.outHeight, p.outWidth, passes);
        if (std::memcmp(expected.data_ptr<float>(), ours.data_ptr<float>(),
                        static_cast<std::size_t>(expected.numel()) * sizeof(float)) != 0)
            return false;
    }
    return true;
}

// The passes that sum as LibTorch does here, or none (LibTorch then resizes itself).
const PassFunctions* matchingPasses() {
    static const std::optional<PassFunctions> chosen = []() -> std::optional<PassFunctions> {
#if defined(__x86_64__)
        if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
            sumsAsLibTorch(antialias::fusedPasses()))
            return antialias::fusedPasses();
        if (sumsAsLibTorch(antialias::plainPasses())) return antialias::plainPasses();
#endif
        return std::nullopt;
    }();
    return chosen ? &*chosen : nullptr;
}

}  // namespace

bool antialiasedBilinearCovers(const at::Tensor& input, std::int64_t height, std::int64_t width) {
    return input.device().is_cpu() && input.scalar_type() == at::kFloat && input.layout() == at::kStrided &&
           input.dim() == 4 && input.numel() > 0 && height > 0 && width > 0 && !input.requires_grad() &&
           matchingPasses() != nullptr;
}

at::Tensor antialiasedBilinear(const at::Tensor& input, std::int64_t height, std::int64_t width) {
    return resized(input, height, width, *matchingPasses());
}

}  // namespace quarn
