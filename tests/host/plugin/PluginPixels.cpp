/*
 * Turns the pixel format into a channel type, a full-scale value and the position of alpha, then
 * runs one shared row loop with them. An unknown format returns false before anything is written.
 */
#include "PluginPixels.h"

#include <algorithm>
#include <cstring>

namespace hosttest {

namespace {

template <typename Channel>
void renderRows(const PF_EffectWorld& srcWorld, const unsigned char* src, const PF_EffectWorld& dstWorld,
                unsigned char* dst, Channel max, int alphaIndex, bool invert) {
    const A_long width = std::min(srcWorld.width, dstWorld.width);
    const A_long height = std::min(srcWorld.height, dstWorld.height);
    for (A_long y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const Channel*>(src + static_cast<std::size_t>(srcWorld.rowbytes) * y);
        auto* out = reinterpret_cast<Channel*>(dst + static_cast<std::size_t>(dstWorld.rowbytes) * y);
        // Counts channels, not pixels: i % 4 is the position within a pixel, so with alpha at 0,
        // channel 4 is the second pixel's alpha and is copied unchanged.
        for (A_long i = 0; i < width * 4; ++i)
            out[i] = (invert && i % 4 != alphaIndex) ? static_cast<Channel>(max - in[i]) : in[i];
    }
}

}  // namespace

bool renderPixels(const PF_EffectWorld& srcWorld, const void* src, const PF_EffectWorld& dstWorld, void* dst,
                  PF_PixelFormat format, bool invert) {
    const auto* in = static_cast<const unsigned char*>(src);
    auto* out = static_cast<unsigned char*>(dst);
    switch (format) {
        case PF_PixelFormat_ARGB32: renderRows<A_u_char>(srcWorld, in, dstWorld, out, 255, 0, invert); return true;
        // Full scale for 16-bit channels is 32768, not 65535: 8192 inverts to 24576.
        case PF_PixelFormat_ARGB64: renderRows<A_u_short>(srcWorld, in, dstWorld, out, 32768, 0, invert); return true;
        case PF_PixelFormat_ARGB128: renderRows<float>(srcWorld, in, dstWorld, out, 1.0f, 0, invert); return true;
        // BGRA stores alpha last, hence index 3.
        case PF_PixelFormat_GPU_BGRA128: renderRows<float>(srcWorld, in, dstWorld, out, 1.0f, 3, invert); return true;
        default: return false;
    }
}

}  // namespace hosttest
