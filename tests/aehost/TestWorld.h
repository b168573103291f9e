#pragma once
// A host world in plain memory for the pixel conversion tests.
#include <cstdint>
#include <vector>

#include "aehost/PixelFormats.h"
#include "platform/hostapi/Worlds.h"

namespace quarn {

// A world of `width` pixels per row plus `padPixels`, its memory filled with a marker byte.
struct TestWorld {
    PF_EffectWorld record{};
    std::vector<unsigned char> memory;

    TestWorld(const PixelFormatInfo& format, A_long width, A_long height, A_long padPixels) {
        record.width = width;
        record.height = height;
        record.rowbytes = (width + padPixels) * format.bytesPerPixel();
        memory.assign(static_cast<std::size_t>(record.rowbytes) * height, 0xAB);
        record.data = reinterpret_cast<PF_PixelPtr>(memory.data());
    }
    template <typename T>
    T* row(A_long y) {
        return reinterpret_cast<T*>(memory.data() + static_cast<std::size_t>(y) * record.rowbytes);
    }
};

inline const PixelFormatInfo& fmt(PF_PixelFormat format) { return *pixelFormatInfo(format); }

}  // namespace quarn
