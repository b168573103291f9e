#pragma once
// The two separable passes of the antialiased bilinear resize over raw float planes, written once
// for both ways LibTorch's builds sum the taps. The first tap is a product; the later ones go in
// groups of four, each multiplied and added with two roundings; `Madd::tail` adds the last few
// taps, which LibTorch's AVX2 and AVX-512 builds fuse (one rounding) and its baseline build does
// not. Each instruction set's file instantiates these with its own Madd, so nothing here may pull
// in code that the linker could share between those files.
#include <cstdint>

namespace quarn::antialias {

// The taps of one axis: output i reads `count[i]` inputs from `first[i]` on, weighted by
// `weights[i * stride + j]`.
struct Taps {
    const std::int64_t* first;
    const std::int64_t* count;
    const float* weights;
    std::int64_t stride;
};

// Every row of `rows` input rows of `inWidth` floats resized along the row to `outWidth` floats.
struct HorizontalPass {
    const float* input;
    float* output;
    std::int64_t inWidth;
    std::int64_t outWidth;
    Taps taps;
};

// Output rows of `width` floats, each a weighted sum of whole input rows of its plane.
struct VerticalPass {
    const float* input;
    float* output;
    std::int64_t inHeight;
    std::int64_t outHeight;
    std::int64_t width;
    Taps taps;
};

// Rows [begin, end) of all planes taken as one run of rows.
using PassFunction = void (*)(const void* pass, std::int64_t begin, std::int64_t end);

struct PassFunctions {
    PassFunction horizontal;
    PassFunction vertical;
};

// The last taps fused, as LibTorch's kernels built for AVX2 and AVX-512 sum them.
PassFunctions fusedPasses();
// No tap fused, as LibTorch's baseline kernel sums them.
PassFunctions plainPasses();

// Where the taps after the first stop going in groups of four.
inline std::int64_t groupedTapsEnd(std::int64_t count) { return 1 + (count - 1) / 4 * 4; }

// One output value from `count` inputs `step` floats apart, in the order the vector loop below
// sums its lanes, so the rows' ends round as their middles do.
template <typename Madd>
float tapSum(const float* src, std::int64_t step, const float* w, std::int64_t count) {
    const std::int64_t grouped = groupedTapsEnd(count);
    float sum = src[0] * w[0];
    std::int64_t j = 1;
    for (; j < grouped; ++j) sum = sum + src[j * step] * w[j];
    for (; j < count; ++j) sum = Madd::tail(src[j * step], w[j], sum);
    return sum;
}

template <typename Madd>
void horizontalRows(const HorizontalPass& p, std::int64_t begin, std::int64_t end) {
    for (std::int64_t row = begin; row < end; ++row) {
        const float* in = p.input + row * p.inWidth;
        float* out = p.output + row * p.outWidth;
        for (std::int64_t x = 0; x < p.outWidth; ++x) {
            out[x] = tapSum<Madd>(in + p.taps.first[x], 1, p.taps.weights + x * p.taps.stride,
                                  p.taps.count[x]);
        }
    }
}

template <typename Madd>
void verticalRows(const VerticalPass& p, std::int64_t begin, std::int64_t end) {
    using Vec = typename Madd::Vec;
    constexpr std::int64_t lanes = Madd::lanes;
    for (std::int64_t row = begin; row < end; ++row) {
        const std::int64_t plane = row / p.outHeight;
        const std::int64_t y = row % p.outHeight;
        const float* in = p.input + (plane * p.inHeight + p.taps.first[y]) * p.width;
        float* out = p.output + row * p.width;
        const float* w = p.taps.weights + y * p.taps.stride;
        const std::int64_t count = p.taps.count[y];
        const std::int64_t grouped = groupedTapsEnd(count);
        std::int64_t x = 0;
        for (; x + lanes <= p.width; x += lanes) {
            Vec sum = Madd::mul(Madd::load(in + x), Madd::broadcast(w[0]));
            std::int64_t j = 1;
            for (; j < grouped; ++j) {
                const Vec product =
                    Madd::mul(Madd::load(in + j * p.width + x), Madd::broadcast(w[j]));
                sum = Madd::add(sum, product);
            }
            for (; j < count; ++j) {
                sum = Madd::tail(Madd::load(in + j * p.width + x), Madd::broadcast(w[j]), sum);
            }
            Madd::store(out + x, sum);
        }
        for (; x < p.width; ++x) out[x] = tapSum<Madd>(in + x, p.width, w, count);
    }
}

template <typename Madd>
PassFunctions passesOf() {
    return {[](const void* pass, std::int64_t begin, std::int64_t end) {
                horizontalRows<Madd>(*static_cast<const HorizontalPass*>(pass), begin, end);
            },
            [](const void* pass, std::int64_t begin, std::int64_t end) {
                verticalRows<Madd>(*static_cast<const VerticalPass*>(pass), begin, end);
            }};
}

}  // namespace quarn::antialias
