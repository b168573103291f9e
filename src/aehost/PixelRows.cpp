/*
 * Moves four-channel pixels between a world's rows and a float tensor, in either direction. Both
 * passes pick a row kernel by the bytes per channel, address the tensor through its own strides,
 * and split the rows over the thread pool. Tasks get separate row ranges, so they need no lock.
 */
#include "aehost/PixelRows.h"

#include <ATen/Parallel.h>

#include <algorithm>
#include <cstring>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "8-bit pixels are packed into little-endian words");

namespace quarn {

namespace {

// Rows per task: about as many elements as LibTorch's own loops give a thread at least.
constexpr std::int64_t elementsPerTask = 32768;

// A row has 4 elements per pixel: at width 1920 the grain is 32768 / 7680 = 4 rows. Above 8192
// pixels the quotient is 0 and the maximum lifts it to 1. The width must not be 0, since it
// divides.
std::int64_t rowGrain(const PF_EffectWorld& world) {
    return std::max<std::int64_t>(1, elementsPerTask / (4 * static_cast<std::int64_t>(world.width)));
}

}  // namespace

bool cpuHasAvx2() {
#if defined(__x86_64__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

const PixelRowKernels& pixelRowKernels() {
    // The CPU is probed on the first call only; later calls, from whichever thread, get the same
    // set.
    static const PixelRowKernels chosen = cpuHasAvx2() ? avx2PixelRowKernels() : plainPixelRowKernels();
    return chosen;
}

void readPixelRows(const PF_EffectWorld& world, const void* data, std::int64_t stride, const PixelFormatInfo& format,
                   const at::Tensor& out, const PixelRowKernels& kernels) {
    const auto scale = static_cast<float>(1.0 / format.maxValue);
    const std::int64_t channelBytes = format.bytesPerChannel;
    const PixelRowKernels::Read read =
        channelBytes == 1 ? kernels.readBytes : (channelBytes == 2 ? kernels.readShorts : kernels.readFloats);
    // Addressed in bytes because `stride` counts channel elements: a stride of 4096 with 2-byte
    // channels puts rows 8192 bytes apart.
    const auto* rows = static_cast<const unsigned char*>(data);
    float* base = out.data_ptr<float>();
    const std::int64_t sc = out.stride(1), sy = out.stride(2), sx = out.stride(3);
    at::parallel_for(0, world.height, rowGrain(world), [&](std::int64_t begin, std::int64_t end) {
        for (std::int64_t y = begin; y < end; ++y)
            read(rows + y * stride * channelBytes, base + y * sy, sc, sx, world.width, scale);
    });
}

bool writePixelRows(const at::Tensor& colors, const PF_EffectWorld& world, void* data, std::int64_t stride,
                    const PixelFormatInfo& format, const PixelRowKernels& kernels) {
    // Tested before anything is written, so a refusal leaves the world as it was.
    if (colors.scalar_type() != at::kFloat || !colors.device().is_cpu()) return false;
    // Dropping the batch dimension shifts the stride indices down by one from those in
    // readPixelRows.
    const at::Tensor first = colors.select(0, 0);
    const auto max = static_cast<float>(format.maxValue);
    const std::int64_t channelBytes = format.bytesPerChannel;
    const PixelRowKernels::Write write =
        channelBytes == 1 ? kernels.writeBytes : (channelBytes == 2 ? kernels.writeShorts : kernels.writeFloats);
    const float* base = first.data_ptr<float>();
    const std::int64_t sc = first.stride(0), sy = first.stride(1), sx = first.stride(2);
    const std::int64_t width = world.width;
    const std::int64_t pixelBytes = 4 * channelBytes;
    // Whole pixels that fit in a row: 448 row bytes at 4 bytes per pixel give 112 columns, so a
    // width of 100 leaves columns 100 to 111 as padding.
    const std::int64_t columns = world.rowbytes / format.bytesPerPixel();
    auto* rows = static_cast<unsigned char*>(data);
    at::parallel_for(0, world.height, rowGrain(world), [&](std::int64_t begin, std::int64_t end) {
        for (std::int64_t y = begin; y < end; ++y) {
            unsigned char* out = rows + y * stride * channelBytes;
            write(base + y * sy, sc, sx, width, out, max);
            // Each row's padding columns repeat its last pixel.
            const unsigned char* last = out + pixelBytes * (width - 1);
            // Runs after the kernel, because `last` points at a pixel the kernel has just stored.
            for (std::int64_t x = width; x < columns; ++x) std::memcpy(out + pixelBytes * x, last, pixelBytes);
        }
    });
    return true;
}

}  // namespace quarn
