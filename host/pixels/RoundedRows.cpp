#include "host/pixels/RoundedRows.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quarn::host {

namespace {

// round(value * white) clamped to 0 and white, without branches: clamped first (the same result
// for every value, and NaN becomes 0), then truncated, then the half added back; x - trunc(x) is
// exact for every float below 2^23. It serves the ends of rows, and whole rows without SSE2.
template <typename Channel, int white>
Channel quantise(float value) {
    float x = value * static_cast<float>(white);
    x = x > 0.0f ? x : 0.0f;
    x = x < static_cast<float>(white) ? x : static_cast<float>(white);
    const auto whole = static_cast<std::int32_t>(x);
    return static_cast<Channel>(whole +
                                static_cast<std::int32_t>(x - static_cast<float>(whole) >= 0.5f));
}

#if defined(__SSE2__)
// The same rounding four channels at a time; the compiler's own vectorisation of quantise spends
// most of its time narrowing 32-bit lanes it cannot know to be in range.
template <int white>
__m128i quantiseFour(const float* argb) {
    const __m128 top = _mm_set1_ps(static_cast<float>(white));
    // maxps answers its second operand when the first is NaN: NaN becomes 0.
    __m128 x = _mm_max_ps(_mm_mul_ps(_mm_loadu_ps(argb), top), _mm_setzero_ps());
    x = _mm_min_ps(x, top);
    const __m128i whole = _mm_cvttps_epi32(x);
    const __m128 up = _mm_cmpge_ps(_mm_sub_ps(x, _mm_cvtepi32_ps(whole)), _mm_set1_ps(0.5f));
    return _mm_sub_epi32(whole, _mm_castps_si128(up));  // up is -1 where the half rounds up
}

// Sixteen channels a time; returns how many were stored.
std::size_t storeVectors8(const float* argb, std::size_t count, unsigned char* out) {
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i low = _mm_packs_epi32(quantiseFour<PF_MAX_CHAN8>(argb + i),
                                            quantiseFour<PF_MAX_CHAN8>(argb + i + 4));
        const __m128i high = _mm_packs_epi32(quantiseFour<PF_MAX_CHAN8>(argb + i + 8),
                                             quantiseFour<PF_MAX_CHAN8>(argb + i + 12));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
    return i;
}

// Eight channels a time. 32768 does not fit a signed 16-bit lane: packed as value - 32768 and
// the top bit flipped back.
std::size_t storeVectors16(const float* argb, std::size_t count, A_u_short* out) {
    const __m128i offset = _mm_set1_epi32(PF_MAX_CHAN16);
    const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i low = _mm_sub_epi32(quantiseFour<PF_MAX_CHAN16>(argb + i), offset);
        const __m128i high = _mm_sub_epi32(quantiseFour<PF_MAX_CHAN16>(argb + i + 4), offset);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_xor_si128(_mm_packs_epi32(low, high), flip));
    }
    return i;
}
#endif

template <typename Channel, int white>
void storeChannels(const float* argb, std::size_t count, unsigned char* row) {
    auto* out = reinterpret_cast<Channel*>(row);
    std::size_t i = 0;
#if defined(__SSE2__)
    if constexpr (white == PF_MAX_CHAN8)
        i = storeVectors8(argb, count, out);
    else
        i = storeVectors16(argb, count, out);
#endif
    for (; i < count; ++i) out[i] = quantise<Channel, white>(argb[i]);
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
            std::memset(argb, 0, pixels * 4 * sizeof(float));
            break;
    }
}

}  // namespace quarn::host
