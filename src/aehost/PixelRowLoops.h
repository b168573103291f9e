#pragma once
// The row loops behind PixelRowKernels, instantiated by one file per instruction set. All of it
// has internal linkage and uses nothing the linker could share between those files (no standard
// library templates), so code built for AVX2 never runs where the baseline set was chosen.
#include <cstdint>
#include <cstring>

#include "aehost/PixelRowKernels.h"

namespace quarn::pixelrows {
namespace {

// NaN stays NaN, -0 stays -0, as LibTorch's clamp leaves them.
inline float clampUnit(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }

struct ReadInteger {
    float scale;
    template <typename In>
    float operator()(In v) const {
        return clampUnit(static_cast<float>(v) * scale);
    }
};
// Float channels are clamped without a multiplication, which would change no value but a
// NaN's payload.
struct ReadFloat {
    float operator()(float v) const { return clampUnit(v); }
};

// Scaled, clamped to [0, max] and truncated; NaN becomes 0 as LibTorch's integer casts make it.
// The 16-bit full-scale value 32768 lands as 0x8000. Written as a maximum and then a minimum,
// which the vector units have as single instructions with these very NaN and -0 rules.
template <typename Out>
struct WriteInteger {
    float max;
    Out operator()(float x) const {
        const float v = x * max;
        const float low = v > 0.0f ? v : 0.0f;
        const float clamped = low < max ? low : max;
        return static_cast<Out>(static_cast<std::int32_t>(clamped));
    }
};
struct WriteFloat {
    float operator()(float x) const { return x; }
};

template <typename In, typename Convert>
void readRow(const In* in, float* row, std::int64_t sc, std::int64_t sx, std::int64_t width, Convert convert) {
    if (sc == 1 && sx == 4) {
#pragma omp simd
        for (std::int64_t i = 0; i < 4 * width; ++i) row[i] = convert(in[i]);
    } else if (sx == 1) {
        float* a = row;
        float* r = row + sc;
        float* g = row + 2 * sc;
        float* b = row + 3 * sc;
#pragma omp simd
        for (std::int64_t x = 0; x < width; ++x) {
            a[x] = convert(in[4 * x]);
            r[x] = convert(in[4 * x + 1]);
            g[x] = convert(in[4 * x + 2]);
            b[x] = convert(in[4 * x + 3]);
        }
    } else {
        for (std::int64_t x = 0; x < width; ++x)
            for (std::int64_t c = 0; c < 4; ++c) row[c * sc + x * sx] = convert(in[4 * x + c]);
    }
}

// Four planes into 8-bit pixels: packed into 32-bit words a block at a time, which vectorises
// where byte-by-byte interleaving does not.
template <typename Convert>
void writePlanarBytes(const float* in, std::int64_t sc, std::int64_t width, unsigned char* out, Convert convert) {
    constexpr std::int64_t block = 256;
    std::uint32_t packed[block];
    for (std::int64_t x0 = 0; x0 < width; x0 += block) {
        const std::int64_t n = width - x0 < block ? width - x0 : block;
        const float* a = in + x0;
        const float* r = a + sc;
        const float* g = a + 2 * sc;
        const float* b = a + 3 * sc;
#pragma omp simd
        for (std::int64_t x = 0; x < n; ++x) {
            packed[x] = static_cast<std::uint32_t>(convert(a[x])) | static_cast<std::uint32_t>(convert(r[x])) << 8 |
                        static_cast<std::uint32_t>(convert(g[x])) << 16 |
                        static_cast<std::uint32_t>(convert(b[x])) << 24;
        }
        // Little-endian: the word's lowest byte is the pixel's first channel.
        std::memcpy(out + 4 * x0, packed, static_cast<std::size_t>(4 * n));
    }
}

template <typename Out, typename Convert>
void writeRow(const float* in, std::int64_t sc, std::int64_t sx, std::int64_t width, Out* out, Convert convert) {
    if (sc == 1 && sx == 4) {
#pragma omp simd
        for (std::int64_t i = 0; i < 4 * width; ++i) out[i] = convert(in[i]);
    } else if (sx == 1 && sizeof(Out) == 1) {
        writePlanarBytes(in, sc, width, reinterpret_cast<unsigned char*>(out), convert);
    } else if (sx == 1) {
        const float* a = in;
        const float* r = in + sc;
        const float* g = in + 2 * sc;
        const float* b = in + 3 * sc;
#pragma omp simd
        for (std::int64_t x = 0; x < width; ++x) {
            out[4 * x] = convert(a[x]);
            out[4 * x + 1] = convert(r[x]);
            out[4 * x + 2] = convert(g[x]);
            out[4 * x + 3] = convert(b[x]);
        }
    } else {
        for (std::int64_t x = 0; x < width; ++x)
            for (std::int64_t c = 0; c < 4; ++c) out[4 * x + c] = convert(in[c * sc + x * sx]);
    }
}

inline PixelRowKernels rowKernels() {
    PixelRowKernels k{};
    k.readBytes = [](const void* in, float* out, std::int64_t sc, std::int64_t sx, std::int64_t width, float scale) {
        readRow(static_cast<const std::uint8_t*>(in), out, sc, sx, width, ReadInteger{scale});
    };
    k.readShorts = [](const void* in, float* out, std::int64_t sc, std::int64_t sx, std::int64_t width, float scale) {
        readRow(static_cast<const std::uint16_t*>(in), out, sc, sx, width, ReadInteger{scale});
    };
    k.readFloats = [](const void* in, float* out, std::int64_t sc, std::int64_t sx, std::int64_t width, float) {
        readRow(static_cast<const float*>(in), out, sc, sx, width, ReadFloat{});
    };
    k.writeBytes = [](const float* in, std::int64_t sc, std::int64_t sx, std::int64_t width, void* out, float max) {
        writeRow(in, sc, sx, width, static_cast<std::uint8_t*>(out), WriteInteger<std::uint8_t>{max});
    };
    k.writeShorts = [](const float* in, std::int64_t sc, std::int64_t sx, std::int64_t width, void* out, float max) {
        writeRow(in, sc, sx, width, static_cast<std::uint16_t*>(out), WriteInteger<std::uint16_t>{max});
    };
    k.writeFloats = [](const float* in, std::int64_t sc, std::int64_t sx, std::int64_t width, void* out, float) {
        writeRow(in, sc, sx, width, static_cast<float*>(out), WriteFloat{});
    };
    return k;
}

}  // namespace
}  // namespace quarn::pixelrows
