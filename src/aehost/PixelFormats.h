#pragma once
#include <cstdint>

#include "platform/hostapi/Worlds.h"
#include "tensor/TensorEnums.h"

namespace quarn {

// How the pixels of one host pixel format lie in memory and what a channel value means.
struct PixelFormatInfo {
    PF_PixelFormat format;
    const char* name;                // as the conversion's trace line names it
    std::int32_t bytesPerChannel;    // four channels per pixel
    TensorType wrapType;             // the element type the memory is wrapped as
    ColorFormat colorFormat;         // the channel order
    double maxValue;                 // the channel value that stands for 1.0
    bool gpu;                        // device memory, from the GPU Device Suite
    std::int32_t bytesPerPixel() const { return 4 * bytesPerChannel; }
};

// The description of a format; null for a format the host layer does not know.
const PixelFormatInfo* pixelFormatInfo(PF_PixelFormat format);

}  // namespace quarn
