// The world conversions' row loops as they were before the kernels were compiled per
// instruction set: the oracle the kernels must match byte for byte.
#include "PixelRowsOracle.h"

#include <ATen/Parallel.h>

#include <algorithm>
#include <cstring>

// writePlanarBytes puts the first channel in a word's lowest byte and copies the words to memory.
// With the opposite byte order, each pixel's four channels would come out reversed.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "8-bit pixels are packed into little-endian words");

namespace quarn::oracle {

namespace {

// Rows per task: about as many elements as LibTorch's own loops give a thread at least.
constexpr std::int64_t elementsPerTask = 32768;

// Each pixel counts as four elements: 1920 pixels are 7680 elements, giving 4 rows per task. Rows
// wider than 8192 pixels divide to 0, which the lower bound raises to 1. The width is a divisor
// and must not be 0.
std::int64_t rowGrain(const PF_EffectWorld& world) {
    return std::max<std::int64_t>(1, elementsPerTask / (4 * static_cast<std::int64_t>(world.width)));
}

// NaN stays NaN, -0 stays -0, as LibTorch's clamp leaves them.
inline float clampUnit(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }

struct ReadByte {
    float scale;
    float operator()(std::uint8_t v) const { return clampUnit(static_cast<float>(v) * scale); }
};
// 16-bit channels are unsigned: 32768 is full scale.
struct ReadShort {
    float scale;
    // A channel can exceed full scale, which is where the clamp matters: with a scale of 1/32768,
    // 49152 becomes 1.5 and is stored as 1.
    float operator()(std::uint16_t v) const { return clampUnit(static_cast<float>(v) * scale); }
};
// Float channels are clamped without a multiplication, which would change no value but a
// NaN's payload.
struct ReadFloat {
    float operator()(float v) const { return clampUnit(v); }
};

// Scaled, clamped to [0, max] and truncated; NaN becomes 0 as LibTorch's integer casts make it.
// The 16-bit full-scale value 32768 lands as 0x8000.
template <typename Out>
struct WriteInteger {
    // Both the factor and the upper bound, so 1.0 lands exactly on full scale.
    float max;
    Out operator()(float x) const {
        const float v = x * max;
        // The test is written as v > 0 because a NaN fails every ordered comparison and so takes
        // the 0 branch. Clamping must come before the cast, since converting a NaN or an
        // out-of-range float to an integer is undefined. With max 255, 0.5 gives 127.5 and then
        // 127, while 2.0 gives 510 and then 255.
        const float clamped = v > 0.0f ? (v < max ? v : max) : 0.0f;
        return static_cast<Out>(static_cast<std::int32_t>(clamped));
    }
};
struct WriteFloat {
    // Float worlds take values as they are, including those below 0, above 1 and NaN.
    float operator()(float x) const { return x; }
};

// Converts the world's interleaved pixels into a {1, 4, h, w} float tensor of any strides. The
// strides choose between a straight copy, four separate planes and a general loop; the three
// differ in speed, not in the values stored.
template <typename In, typename Convert>
void readRows(const PF_EffectWorld& world, const In* rows, std::int64_t stride, const at::Tensor& out,
              Convert convert) {
    float* base = out.data_ptr<float>();
    const std::int64_t sc = out.stride(1), sy = out.stride(2), sx = out.stride(3);
    const std::int64_t width = world.width;
    // Tasks get disjoint ranges of rows and each writes only its own rows of the tensor, so they
    // need no locking.
    at::parallel_for(0, world.height, rowGrain(world), [&](std::int64_t begin, std::int64_t end) {
        for (std::int64_t y = begin; y < end; ++y) {
            // The stride counts channels, not bytes, and includes the padding: at 36 channels per
            // row, a world 7 pixels wide uses 28 and the last two pixels are skipped.
            const In* in = rows + y * stride;
            float* row = base + y * sy;
            // Channels are adjacent and pixels follow one another, as in the world itself, so a
            // row is one run of 4 * width values. Rows may still lie further apart, which sy
            // covers.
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
                // Handles the remaining layouts, such as a transposed tensor whose neighbouring
                // columns are a whole column's height apart.
                for (std::int64_t x = 0; x < width; ++x)
                    for (std::int64_t c = 0; c < 4; ++c) row[c * sc + x * sx] = convert(in[4 * x + c]);
            }
        }
    });
}

// Four planes into 8-bit pixels: packed into 32-bit words a block at a time, which vectorises
// where byte-by-byte interleaving does not.
template <typename Convert>
void writePlanarBytes(const float* in, std::int64_t sc, std::int64_t width, unsigned char* out, Convert convert) {
    // The block bounds the stack buffer to 1 KiB whatever the width. A row of 300 pixels is
    // written as 256 and then 44.
    constexpr std::int64_t block = 256;
    std::uint32_t packed[block];
    for (std::int64_t x0 = 0; x0 < width; x0 += block) {
        const std::int64_t n = std::min(block, width - x0);
        const float* a = in + x0;
        const float* r = a + sc;
        const float* g = a + 2 * sc;
        const float* b = a + 3 * sc;
#pragma omp simd
        for (std::int64_t x = 0; x < n; ++x) {
            // Each channel is widened to unsigned before its shift, because a byte of 128 or more
            // shifted by 24 would not fit a signed int. The converter must return at most 255, or
            // channels would run into each other.
            packed[x] = static_cast<std::uint32_t>(convert(a[x])) | static_cast<std::uint32_t>(convert(r[x])) << 8 |
                        static_cast<std::uint32_t>(convert(g[x])) << 16 |
                        static_cast<std::uint32_t>(convert(b[x])) << 24;
        }
        // Little-endian: the word's lowest byte is the pixel's first channel.
        std::memcpy(out + 4 * x0, packed, static_cast<std::size_t>(4 * n));
    }
}

// The tensor comes without its batch dimension, so channel, row and column strides are at 0, 1 and
// 2, one lower than in readRows.
template <typename Out, typename Convert>
void writeRows(const at::Tensor& colors, const PF_EffectWorld& world, Out* rows, std::int64_t stride,
               const PixelFormatInfo& format, Convert convert) {
    const float* base = colors.data_ptr<float>();
    const std::int64_t sc = colors.stride(0), sy = colors.stride(1), sx = colors.stride(2);
    const std::int64_t width = world.width;
    // Whole pixels in a row, padding included: 36 bytes of 4-byte pixels are 9 columns, so a world
    // 7 wide has 2 to fill.
    const std::int64_t columns = world.rowbytes / format.bytesPerPixel();
    at::parallel_for(0, world.height, rowGrain(world), [&](std::int64_t begin, std::int64_t end) {
        for (std::int64_t y = begin; y < end; ++y) {
            const float* in = base + y * sy;
            Out* out = rows + y * stride;
            if (sc == 1 && sx == 4) {
#pragma omp simd
                for (std::int64_t i = 0; i < 4 * width; ++i) out[i] = convert(in[i]);
            } else if (sx == 1 && sizeof(Out) == 1) {
                // The branch is an ordinary if and is compiled for every Out, so the cast is
                // needed for the wider types even though it runs only for bytes.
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
            // The padding is filled with copies of the row's last pixel, so the output bytes there
            // are defined too. This needs a width of at least 1.
            const Out* last = out + 4 * (width - 1);
            for (std::int64_t x = width; x < columns; ++x) std::memcpy(out + 4 * x, last, 4 * sizeof(Out));
        }
    });
}

}  // namespace

void readPixelRows(const PF_EffectWorld& world, const void* data, std::int64_t stride, const PixelFormatInfo& format,
                   const at::Tensor& out) {
    // The division is done in double and rounded to float once. The float reader does not use the
    // result.
    const auto scale = static_cast<float>(1.0 / format.maxValue);
    switch (format.bytesPerChannel) {
        case 1: readRows(world, static_cast<const std::uint8_t*>(data), stride, out, ReadByte{scale}); break;
        case 2: readRows(world, static_cast<const std::uint16_t*>(data), stride, out, ReadShort{scale}); break;
        default: readRows(world, static_cast<const float*>(data), stride, out, ReadFloat{}); break;
    }
}

bool writePixelRows(const at::Tensor& colors, const PF_EffectWorld& world, void* data, std::int64_t stride,
                    const PixelFormatInfo& format) {
    // Returns false before anything is written, so the world is untouched and the caller can
    // convert the tensor another way.
    if (colors.scalar_type() != at::kFloat || !colors.device().is_cpu()) return false;
    // Only the first image of a batch is written.
    const at::Tensor first = colors.select(0, 0);
    const auto max = static_cast<float>(format.maxValue);
    switch (format.bytesPerChannel) {
        case 1:
            writeRows(first, world, static_cast<std::uint8_t*>(data), stride, format, WriteInteger<std::uint8_t>{max});
            break;
        case 2:
            writeRows(first, world, static_cast<std::uint16_t*>(data), stride, format, WriteInteger<std::uint16_t>{max});
            break;
        default: writeRows(first, world, static_cast<float*>(data), stride, format, WriteFloat{}); break;
    }
    return true;
}

}  // namespace quarn::oracle
