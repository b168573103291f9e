/*
 * Converts rows of pixels between float A, R, G, B and the layouts of the host's formats. storeRow
 * and loadRow choose by format: integer channels are scaled and, on storing, rounded and clamped.
 * The float formats are passed on unchanged apart from the channel order, so values below 0 or
 * above 1 survive there.
 */
#include "host/PixelRows.h"

#include <cstdint>
#include <cstring>

namespace quarn::host {

namespace {

// round(value * white) clamped to 0 and white, written so that the loop vectorises: clamped
// first (the same result for every value, and NaN becomes 0), then truncated, then the half
// added back; x - trunc(x) is exact for every float below 2^23.
template <typename Channel, int white>
Channel quantise(float value) {
    // For 8 bits, 0.5 becomes 127.5: whole is 127, the remainder 0.5 passes the test, and the
    // result is 128.
    float x = value * static_cast<float>(white);
    // NaN fails the comparison and so takes the 0.0f branch; written as x < 0.0f ? 0.0f : x it
    // would pass through.
    x = x > 0.0f ? x : 0.0f;
    x = x < static_cast<float>(white) ? x : static_cast<float>(white);
    // Converting a float outside the integer's range is undefined, so the clamping has to come
    // first.
    const auto whole = static_cast<std::int32_t>(x);
    return static_cast<Channel>(whole +
                                static_cast<std::int32_t>(x - static_cast<float>(whole) >= 0.5f));
}

template <typename Channel, int white>
void storeChannels(const float* argb, std::size_t count, unsigned char* row) {
    // count is in channels, four per pixel, and row must be aligned for Channel.
    auto* out = reinterpret_cast<Channel*>(row);
    for (std::size_t i = 0; i < count; ++i) out[i] = quantise<Channel, white>(argb[i]);
}

template <typename Channel, int white>
void loadChannels(const unsigned char* row, std::size_t count, float* argb) {
    const auto* in = reinterpret_cast<const Channel*>(row);
    for (std::size_t i = 0; i < count; ++i)
        argb[i] = static_cast<float>(in[i]) / static_cast<float>(white);
}

// A, R, G, B and B, G, R, A are each other's reverse.
void reversePixels(const float* from, std::size_t pixels, float* to) {
    for (std::size_t p = 0; p < pixels; ++p, from += 4, to += 4) {
        // All four are read before the first write, so from and to may be the same row.
        const float a = from[0], r = from[1], g = from[2], b = from[3];
        to[0] = b;
        to[1] = g;
        to[2] = r;
        to[3] = a;
    }
}

}  // namespace

void storeRow(PF_PixelFormat format, const float* argb, std::size_t pixels, unsigned char* row) {
    switch (format) {
        case PF_PixelFormat_ARGB32:
            storeChannels<A_u_char, PF_MAX_CHAN8>(argb, pixels * 4, row);
            break;
        case PF_PixelFormat_ARGB64:
            storeChannels<A_u_short, PF_MAX_CHAN16>(argb, pixels * 4, row);
            break;
        case PF_PixelFormat_ARGB128:
            std::memcpy(row, argb, pixels * sizeof(PF_PixelFloat));
            break;
        case PF_PixelFormat_GPU_BGRA128:
            reversePixels(argb, pixels, reinterpret_cast<float*>(row));
            break;
        // An unknown format leaves the row untouched.
        default:
            break;
    }
}

void loadRow(PF_PixelFormat format, const unsigned char* row, std::size_t pixels, float* argb) {
    switch (format) {
        case PF_PixelFormat_ARGB32:
            loadChannels<A_u_char, PF_MAX_CHAN8>(row, pixels * 4, argb);
            break;
        case PF_PixelFormat_ARGB64:
            loadChannels<A_u_short, PF_MAX_CHAN16>(row, pixels * 4, argb);
            break;
        case PF_PixelFormat_ARGB128:
            std::memcpy(argb, row, pixels * sizeof(PF_PixelFloat));
            break;
        case PF_PixelFormat_GPU_BGRA128:
            reversePixels(reinterpret_cast<const float*>(row), pixels, argb);
            break;
        default:
            // An unknown format reads as zeros, so the caller's buffer is still filled.
            std::memset(argb, 0, pixels * 4 * sizeof(float));
            break;
    }
}

}  // namespace quarn::host
