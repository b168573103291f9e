/*
 * Sizes and builds float pictures, and brings one to a render scale by picking source pixels, with
 * no blending. keepsSize() and downsampled() both rely on scaledSize(), so they agree on when a
 * picture stays as it is. downsampled() shares its rows out through forRowBands(), each band
 * writing only its own rows of the result.
 */
#include "host/pixels/Image.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/pixels/RowBands.h"

namespace quarn::host {

// The buffer length reads the clamped members, not w and h; this works because width and height
// are declared before argb and so are set first.
Image::Image(A_long w, A_long h)
    : width(std::max<A_long>(w, 0)), height(std::max<A_long>(h, 0)),
      argb(static_cast<std::size_t>(width) * height * 4, 0.0f) {}

Image Image::ofSize(A_long w, A_long h) {
    Image image;
    image.width = std::max<A_long>(w, 0);
    image.height = std::max<A_long>(h, 0);
    image.argb.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    return image;
}

Image Image::filled(A_long w, A_long h, std::array<float, 4> value) {
    Image image(w, h);
    for (std::size_t i = 0; i < image.argb.size(); i += 4) std::copy(value.begin(), value.end(), image.argb.begin() + i);
    return image;
}

A_long scaledSize(A_long size, PF_RationalScale scale) {
    if (scale.num <= 0 || scale.den == 0 || size <= 0) return size;
    const std::int64_t product = static_cast<std::int64_t>(size) * scale.num;
    // Adding den - 1 rounds up: 5 pixels at 1/2 give (5 + 1) / 2 = 3, and 1 pixel stays 1.
    return static_cast<A_long>((product + scale.den - 1) / scale.den);
}

bool Image::keepsSize(PF_RationalScale sx, PF_RationalScale sy) const {
    return scaledSize(width, sx) == width && scaledSize(height, sy) == height;
}

Image Image::downsampled(PF_RationalScale sx, PF_RationalScale sy) const {
    if (keepsSize(sx, sy)) return *this;
    const A_long w = scaledSize(width, sx);
    const A_long h = scaledSize(height, sy);
    Image out = ofSize(w, h);
    if (out.empty()) return out;
    // Source columns are worked out once, then only read by the bands: width 5 to w 3 gives 0, 1,
    // 3.
    std::vector<A_long> srcX(static_cast<std::size_t>(w));
    for (A_long x = 0; x < w; ++x)
        srcX[x] = std::min<A_long>(width - 1, static_cast<A_long>(static_cast<std::int64_t>(x) * width / w));
    // Every value of the picture is written here, once, by the thread of its band.
    forRowBands(h, out.argb.size() * sizeof(float) * 2, [&](A_long begin, A_long end) {
        for (A_long y = begin; y < end; ++y) {
            const A_long srcY =
                std::min<A_long>(height - 1, static_cast<A_long>(static_cast<std::int64_t>(y) * height / h));
            const float* from = pixel(0, srcY);
            float* to = out.pixel(0, y);
            for (A_long x = 0; x < w; ++x)
                std::copy_n(from + static_cast<std::size_t>(srcX[x]) * 4, 4, to + static_cast<std::size_t>(x) * 4);
        }
    });
    return out;
}

}  // namespace quarn::host
