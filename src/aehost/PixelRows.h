#pragma once
#include <ATen/core/Tensor.h>

#include <cstdint>

#include "aehost/PixelFormats.h"
#include "aehost/PixelRowKernels.h"
#include "platform/hostapi/Worlds.h"

namespace quarn {

// The single passes between a world's rows in CPU memory and fp32 channels, on LibTorch's
// thread pool, with the row loops of `kernels` (the fastest set of this CPU unless a test picks
// one). `stride` is the world's row stride in channel elements; the rows must hold the world's
// width (the callers check the world first).

// Reads the world's own columns (never the row padding) into `out`, an fp32 CPU tensor of
// sizes {1, 4, height, width} in any strides: channel values over the format's full-scale
// value, clamped to [0, 1]. The host's pixels are only read.
void readPixelRows(const PF_EffectWorld& world, const void* data, std::int64_t stride, const PixelFormatInfo& format,
                   const at::Tensor& out, const PixelRowKernels& kernels = pixelRowKernels());

// Writes the first batch of `colors` (fp32 CPU, {b, 4, h, w} in any strides, at least the
// world's size; larger ones are cropped) into the world's rows: scaled to the full-scale value,
// clamped and truncated for integer formats, unchanged for float formats. (The stand-in host's
// own store, host/pixels/RoundedRows, rounds to the nearest step instead, as a host holds a layer;
// this truncation is the plug-in's fixed result, which its frames' bytes depend on.) Each row's padding
// columns repeat its last pixel. False, and the world untouched, for another element type or
// device.
bool writePixelRows(const at::Tensor& colors, const PF_EffectWorld& world, void* data, std::int64_t stride,
                    const PixelFormatInfo& format, const PixelRowKernels& kernels = pixelRowKernels());

}  // namespace quarn
