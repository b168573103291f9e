#include "host/HostWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quarn::host {

std::size_t bytesPerPixel(PF_PixelFormat format) {
    switch (format) {
        case PF_PixelFormat_ARGB32: return sizeof(PF_Pixel8);
        case PF_PixelFormat_ARGB64: return sizeof(PF_Pixel16);
        case PF_PixelFormat_ARGB128:
        case PF_PixelFormat_GPU_BGRA128: return sizeof(PF_PixelFloat);
        default: return 0;
    }
}

bool isKnownFormat(PF_PixelFormat format) { return bytesPerPixel(format) != 0; }

HostWorld::HostWorld(A_long width, A_long height, PF_PixelFormat format, A_long paddingPixels) : format_(format) {
    width = std::max<A_long>(width, 0);
    height = std::max<A_long>(height, 0);
    const std::size_t pixelBytes = bytesPerPixel(format);
    const std::size_t rowbytes = (static_cast<std::size_t>(width) + std::max<A_long>(paddingPixels, 0)) * pixelBytes;
    memory_.assign(rowbytes * height + 2 * guardBytes, guardValue);
    for (A_long y = 0; y < height; ++y) {
        unsigned char* row = pixels() + rowbytes * y;
        std::memset(row, 0, width * pixelBytes);
        std::memset(row + width * pixelBytes, paddingValue, rowbytes - width * pixelBytes);
    }
    record_.world_flags = format == PF_PixelFormat_ARGB64 ? PF_WorldFlag_DEEP
                          : (format == PF_PixelFormat_ARGB128 || format == PF_PixelFormat_GPU_BGRA128)
                              ? PF_WorldFlag_FLOAT
                              : 0;
    record_.data = onGpu() ? nullptr : reinterpret_cast<PF_PixelPtr>(pixels());
    record_.rowbytes = static_cast<A_long>(rowbytes);
    record_.width = width;
    record_.height = height;
    record_.extent_hint = {0, 0, width, height};
    record_.platform_ref = this;
    record_.pix_aspect_ratio = {1, 1};
}

std::unique_ptr<HostWorld> HostWorld::fromImage(const Image& image, PF_PixelFormat format, A_long paddingPixels) {
    auto world = std::make_unique<HostWorld>(image.width, image.height, format, paddingPixels);
    world->write(image);
    return world;
}

namespace {

template <typename T>
T quantise(float value, float scale) {
    const float scaled = std::round(value * scale);
    return static_cast<T>(std::clamp(scaled, 0.0f, scale));
}

}  // namespace

std::array<float, 4> HostWorld::pixel(A_long x, A_long y) const {
    const unsigned char* p = pixels() + static_cast<std::size_t>(rowbytes()) * y + bytesPerPixel(format_) * x;
    switch (format_) {
        case PF_PixelFormat_ARGB32: {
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
        case PF_PixelFormat_GPU_BGRA128: {
            float bgra[4];
            std::memcpy(bgra, p, sizeof bgra);
            return {bgra[3], bgra[2], bgra[1], bgra[0]};
        }
        default: return {0, 0, 0, 0};
    }
}

void HostWorld::setPixel(A_long x, A_long y, const std::array<float, 4>& v) {
    unsigned char* p = pixels() + static_cast<std::size_t>(rowbytes()) * y + bytesPerPixel(format_) * x;
    switch (format_) {
        case PF_PixelFormat_ARGB32: {
            const PF_Pixel8 q{quantise<A_u_char>(v[0], 255.0f), quantise<A_u_char>(v[1], 255.0f),
                              quantise<A_u_char>(v[2], 255.0f), quantise<A_u_char>(v[3], 255.0f)};
            std::memcpy(p, &q, sizeof q);
            break;
        }
        case PF_PixelFormat_ARGB64: {
            const PF_Pixel16 q{quantise<A_u_short>(v[0], 32768.0f), quantise<A_u_short>(v[1], 32768.0f),
                               quantise<A_u_short>(v[2], 32768.0f), quantise<A_u_short>(v[3], 32768.0f)};
            std::memcpy(p, &q, sizeof q);
            break;
        }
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
        default: break;
    }
}

void HostWorld::write(const Image& image) {
    const A_long w = std::min(width(), image.width);
    const A_long h = std::min(height(), image.height);
    for (A_long y = 0; y < h; ++y)
        for (A_long x = 0; x < w; ++x) {
            const float* p = image.pixel(x, y);
            setPixel(x, y, {p[0], p[1], p[2], p[3]});
        }
}

Image HostWorld::toImage() const {
    Image image(width(), height());
    for (A_long y = 0; y < height(); ++y)
        for (A_long x = 0; x < width(); ++x) {
            const auto v = pixel(x, y);
            std::copy(v.begin(), v.end(), image.pixel(x, y));
        }
    return image;
}

bool HostWorld::guardsIntact() const {
    const auto isGuard = [](unsigned char b) { return b == guardValue; };
    return std::all_of(memory_.begin(), memory_.begin() + guardBytes, isGuard) &&
           std::all_of(memory_.end() - guardBytes, memory_.end(), isGuard);
}

}  // namespace quarn::host
