/*
 * Builds float A, R, G, B images and resizes them by picking single source pixels, without
 * blending.
 */
#include "host/Image.h"

#include <algorithm>
#include <cstdint>

namespace quarn::host {

Image::Image(A_long w, A_long h)
    : width(std::max<A_long>(w, 0)), height(std::max<A_long>(h, 0)),
      argb(static_cast<std::size_t>(width) * height * 4, 0.0f) {}

Image Image::filled(A_long w, A_long h, std::array<float, 4> value) {
    Image image(w, h);
    for (std::size_t i = 0; i < image.argb.size(); i += 4) std::copy(value.begin(), value.end(), image.argb.begin() + i);
    return image;
}

A_long scaledSize(A_long size, PF_RationalScale scale) {
    // A scale with a num of 0 or less or a den of 0 leaves the size as it is.
    if (scale.num <= 0 || scale.den == 0 || size <= 0) return size;
    const std::int64_t product = static_cast<std::int64_t>(size) * scale.num;
    // Rounds up: 5 at 1/2 gives (5 + 1) / 2 = 3, so a positive scale does not reduce a non-empty
    // side to 0.
    return static_cast<A_long>((product + scale.den - 1) / scale.den);
}

bool Image::keepsSize(PF_RationalScale sx, PF_RationalScale sy) const {
    return scaledSize(width, sx) == width && scaledSize(height, sy) == height;
}

Image Image::downsampled(PF_RationalScale sx, PF_RationalScale sy) const {
    if (keepsSize(sx, sy)) return *this;
    const A_long w = scaledSize(width, sx);
    const A_long h = scaledSize(height, sy);
    Image out(w, h);
    for (A_long y = 0; y < h; ++y) {
        // For 5 rows reduced to 3, rows 0, 1 and 3 are taken; the product is formed in 64 bits so
        // that large sizes do not overflow.
        const A_long srcY = std::min<A_long>(height - 1, static_cast<A_long>(static_cast<std::int64_t>(y) * height / h));
        for (A_long x = 0; x < w; ++x) {
            const A_long srcX = std::min<A_long>(width - 1, static_cast<A_long>(static_cast<std::int64_t>(x) * width / w));
            std::copy_n(pixel(srcX, srcY), 4, out.pixel(x, y));
        }
    }
    return out;
}

}  // namespace quarn::host
