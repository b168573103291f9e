/*
 * Builds pixel worlds in a plain byte vector and converts them to and from float ARGB images, one
 * pixel at a time. layerWorld runs the whole path: downsampled picks the source pixels, cropped
 * cuts the result, and fromImage stores it through newWorld and setPixel; toImage goes back
 * through pixel. A world does not record its format, so pixel, setPixel and toImage must be given
 * the one newWorld had, or offsets and decoding no longer fit the bytes.
 */
#include "WorldOracle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "host/pixels/HostWorld.h"

namespace hosttest::oracle {

namespace {

using quarn::host::HostWorld;

// Scales, rounds halves away from zero, then clamps so that the cast stays in range: at scale 255,
// 0.5 gives 127.5 and stores 128, 1.5 stores 255 and -0.5 stores 0.
template <typename T>
T quantise(float value, float scale) {
    const float scaled = std::round(value * scale);
    return static_cast<T>(std::clamp(scaled, 0.0f, scale));
}

}  // namespace

// Points into the vector, so the pointer lasts only until memory is reassigned or resized.
unsigned char* WorldBytes::pixels() { return memory.data() + HostWorld::guardBytes; }
const unsigned char* WorldBytes::pixels() const { return memory.data() + HostWorld::guardBytes; }

WorldBytes newWorld(A_long width, A_long height, PF_PixelFormat format, A_long paddingPixels) {
    WorldBytes world;
    // A negative size would wrap in the unsigned arithmetic below, so it counts as 0.
    width = std::max<A_long>(width, 0);
    height = std::max<A_long>(height, 0);
    const std::size_t pixelBytes = quarn::host::bytesPerPixel(format);
    // Width 3 with 2 padding pixels of 4 bytes gives 20 bytes a row: 12 for pixels, 8 for padding.
    const std::size_t rowbytes =
        (static_cast<std::size_t>(width) + std::max<A_long>(paddingPixels, 0)) * pixelBytes;
    // The whole block starts as guard bytes; the loop overwrites just the rows, which leaves one
    // guard at each end.
    world.memory.assign(rowbytes * height + 2 * HostWorld::guardBytes, HostWorld::guardValue);
    for (A_long y = 0; y < height; ++y) {
        unsigned char* row = world.pixels() + rowbytes * y;
        std::memset(row, 0, width * pixelBytes);
        std::memset(row + width * pixelBytes, HostWorld::paddingValue,
                    rowbytes - width * pixelBytes);
    }
    world.width = width;
    world.height = height;
    world.rowbytes = static_cast<A_long>(rowbytes);
    return world;
}

std::array<float, 4> WorldBytes::pixel(PF_PixelFormat format, A_long x, A_long y) const {
    // Nothing checks x and y, so they must lie inside the world. The casts keep the offset from
    // overflowing A_long.
    const unsigned char* p =
        pixels() + static_cast<std::size_t>(rowbytes) * y + quarn::host::bytesPerPixel(format) * x;
    switch (format) {
        case PF_PixelFormat_ARGB32: {
            // Copied out rather than cast, as a byte buffer promises neither the alignment nor the
            // type of a pixel struct.
            PF_Pixel8 v;
            std::memcpy(&v, p, sizeof v);
            return {v.alpha / 255.0f, v.red / 255.0f, v.green / 255.0f, v.blue / 255.0f};
        }
        case PF_PixelFormat_ARGB64: {
            PF_Pixel16 v;
            std::memcpy(&v, p, sizeof v);
            return {v.alpha / 32768.0f, v.red / 32768.0f, v.green / 32768.0f, v.blue / 32768.0f};
        }
        case PF_PixelFormat_ARGB128: {
            PF_PixelFloat v;
            std::memcpy(&v, p, sizeof v);
            return {v.alpha, v.red, v.green, v.blue};
        }
        // This format is stored blue first and alpha last, so the order is reversed to give ARGB.
        case PF_PixelFormat_GPU_BGRA128: {
            float bgra[4];
            std::memcpy(bgra, p, sizeof bgra);
            return {bgra[3], bgra[2], bgra[1], bgra[0]};
        }
        default:
            return {0, 0, 0, 0};
    }
}

void WorldBytes::setPixel(PF_PixelFormat format, A_long x, A_long y,
                          const std::array<float, 4>& v) {
    unsigned char* p =
        pixels() + static_cast<std::size_t>(rowbytes) * y + quarn::host::bytesPerPixel(format) * x;
    switch (format) {
        case PF_PixelFormat_ARGB32: {
            const PF_Pixel8 q{quantise<A_u_char>(v[0], 255.0f), quantise<A_u_char>(v[1], 255.0f),
                              quantise<A_u_char>(v[2], 255.0f), quantise<A_u_char>(v[3], 255.0f)};
            std::memcpy(p, &q, sizeof q);
            break;
        }
        case PF_PixelFormat_ARGB64: {
            const PF_Pixel16 q{
                quantise<A_u_short>(v[0], 32768.0f), quantise<A_u_short>(v[1], 32768.0f),
                quantise<A_u_short>(v[2], 32768.0f), quantise<A_u_short>(v[3], 32768.0f)};
            std::memcpy(p, &q, sizeof q);
            break;
        }
        // Floats go in unclamped, so values below 0 or above 1 survive the round trip.
        case PF_PixelFormat_ARGB128: {
            const PF_PixelFloat q{v[0], v[1], v[2], v[3]};
            std::memcpy(p, &q, sizeof q);
            break;
        }
        case PF_PixelFormat_GPU_BGRA128: {
            const float bgra[4] = {v[3], v[2], v[1], v[0]};
            std::memcpy(p, bgra, sizeof bgra);
            break;
        }
        // Any other format leaves the bytes as they were, and pixel reads it as zeros.
        default:
            break;
    }
}

WorldBytes fromImage(const Image& image, PF_PixelFormat format, A_long paddingPixels) {
    WorldBytes world = newWorld(image.width, image.height, format, paddingPixels);
    for (A_long y = 0; y < image.height; ++y)
        for (A_long x = 0; x < image.width; ++x) {
            const float* p = image.pixel(x, y);
            world.setPixel(format, x, y, {p[0], p[1], p[2], p[3]});
        }
    return world;
}

Image toImage(const WorldBytes& world, PF_PixelFormat format) {
    Image image(world.width, world.height);
    for (A_long y = 0; y < world.height; ++y)
        for (A_long x = 0; x < world.width; ++x) {
            // Integer formats return the stored step, not the original: 0.5 through ARGB32 comes
            // back as 128/255.
            const auto v = world.pixel(format, x, y);
            std::copy(v.begin(), v.end(), image.pixel(x, y));
        }
    return image;
}

Image downsampled(const Image& image, PF_RationalScale sx, PF_RationalScale sy) {
    const A_long w = quarn::host::scaledSize(image.width, sx);
    const A_long h = quarn::host::scaledSize(image.height, sy);
    if (w == image.width && h == image.height) return image;
    Image out(w, h);
    for (A_long y = 0; y < h; ++y) {
        // Takes the source row at or just before the scaled position: 5 rows cut to 3 use rows 0,
        // 1 and 3. The product is 64-bit so that large images cannot overflow it.
        const A_long srcY = std::min<A_long>(
            image.height - 1, static_cast<A_long>(static_cast<std::int64_t>(y) * image.height / h));
        for (A_long x = 0; x < w; ++x) {
            const A_long srcX = std::min<A_long>(
                image.width - 1,
                static_cast<A_long>(static_cast<std::int64_t>(x) * image.width / w));
            std::copy_n(image.pixel(srcX, srcY), 4, out.pixel(x, y));
        }
    }
    return out;
}

Image cropped(const Image& image, const PF_LRect& rect) {
    const A_long left = std::clamp<A_long>(rect.left, 0, image.width);
    const A_long top = std::clamp<A_long>(rect.top, 0, image.height);
    // Clamping from left upward means the width is never negative: on a 9 pixel wide image, a rect
    // from 12 to 15 becomes 9 to 9, which is empty.
    const A_long right = std::clamp<A_long>(rect.right, left, image.width);
    const A_long bottom = std::clamp<A_long>(rect.bottom, top, image.height);
    if (left == 0 && top == 0 && right == image.width && bottom == image.height) return image;
    Image out(right - left, bottom - top);
    for (A_long y = top; y < bottom; ++y)
        std::copy_n(image.pixel(left, y), static_cast<std::size_t>(right - left) * 4,
                    out.pixel(0, y - top));
    return out;
}

WorldBytes layerWorld(const Image& frame, PF_RationalScale x, PF_RationalScale y,
                      const PF_LRect* region, PF_PixelFormat format, A_long paddingPixels) {
    // Scaling comes first, so the region is measured in downsampled pixels; a null region keeps
    // the whole image.
    Image image = downsampled(frame, x, y);
    if (region) image = cropped(image, *region);
    return fromImage(image, format, paddingPixels);
}

}  // namespace hosttest::oracle
