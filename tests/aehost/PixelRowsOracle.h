#pragma once
#include <ATen/core/Tensor.h>

#include <cstdint>

#include "aehost/PixelFormats.h"
#include "platform/hostapi/Worlds.h"

namespace quarn::oracle {

// The former one-pass row loops, with the signatures and contracts of aehost/PixelRows.h.
void readPixelRows(const PF_EffectWorld& world, const void* data, std::int64_t stride, const PixelFormatInfo& format,
                   const at::Tensor& out);
bool writePixelRows(const at::Tensor& colors, const PF_EffectWorld& world, void* data, std::int64_t stride,
                    const PixelFormatInfo& format);

}  // namespace quarn::oracle
