#pragma once
#include <cstdint>

namespace quarn {

// The loops over one row of a world conversion, compiled once for the baseline instruction set
// and once for AVX2. `sc` and `sx` are the fp32 side's channel and pixel strides in elements;
// the pixel side is 4 * width interleaved channels. Reads scale by `scale` and clamp to [0, 1];
// integer writes scale by `max`, clamp to [0, max] and truncate; float writes copy. Both sets
// give the same bytes: the arithmetic is one multiplication and comparisons, never fused.
struct PixelRowKernels {
    using Read = void (*)(const void* in, float* out, std::int64_t sc, std::int64_t sx, std::int64_t width,
                          float scale);
    using Write = void (*)(const float* in, std::int64_t sc, std::int64_t sx, std::int64_t width, void* out,
                           float max);
    // By channel size: 8-bit, 16-bit, float.
    Read readBytes, readShorts, readFloats;
    Write writeBytes, writeShorts, writeFloats;
};

PixelRowKernels plainPixelRowKernels();
// Only for CPUs with AVX2 (see cpuHasAvx2).
PixelRowKernels avx2PixelRowKernels();
bool cpuHasAvx2();

// The AVX2 set where the CPU has it, else the baseline one.
const PixelRowKernels& pixelRowKernels();

}  // namespace quarn
