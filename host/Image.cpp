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
    if (scale.num <= 0 || scale.den == 0 || size <= 0) return size;
    const std::int64_t product = static_cast<std::int64_t>(size) * scale.num;
    return static_cast<A_long>((product + scale.den - 1) / scale.den);
}

Image Image::downsampled(PF_RationalScale sx, PF_RationalScale sy) const {
    const A_long w = scaledSize(width, sx);
    const A_long h = scaledSize(height, sy);
    if (w == width && h == height) return *this;
    Image out(w, h);
    for (A_long y = 0; y < h; ++y) {
        const A_long srcY = std::min<A_long>(height - 1, static_cast<A_long>(static_cast<std::int64_t>(y) * height / h));
        for (A_long x = 0; x < w; ++x) {
            const A_long srcX = std::min<A_long>(width - 1, static_cast<A_long>(static_cast<std::int64_t>(x) * width / w));
            std::copy_n(pixel(srcX, srcY), 4, out.pixel(x, y));
        }
    }
    return out;
}

Image Image::cropped(const PF_LRect& rect) const {
    const A_long left = std::clamp<A_long>(rect.left, 0, width);
    const A_long top = std::clamp<A_long>(rect.top, 0, height);
    const A_long right = std::clamp<A_long>(rect.right, left, width);
    const A_long bottom = std::clamp<A_long>(rect.bottom, top, height);
    if (left == 0 && top == 0 && right == width && bottom == height) return *this;
    Image out(right - left, bottom - top);
    for (A_long y = top; y < bottom; ++y)
        std::copy_n(pixel(left, y), static_cast<std::size_t>(right - left) * 4, out.pixel(0, y - top));
    return out;
}

}  // namespace quarn::host
