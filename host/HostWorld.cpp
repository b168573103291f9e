/*
 * Lays out a pixel buffer as guard bytes, padded rows and guard bytes, and fills in the record
 * that describes it. Construction and both renewals go through prepare, which rewrites guards and
 * padding and rebuilds the record; pixels are either cleared there or left for write to fill.
 * Pixel access goes through loadRow and storeRow, which convert between the world's format and
 * float A, R, G, B.
 */
#include "host/HostWorld.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/PixelRows.h"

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

HostWorld::HostWorld(A_long width, A_long height, PF_PixelFormat format, A_long paddingPixels)
    : HostWorld(width, height, format, paddingPixels, Pixels::cleared) {}

HostWorld::HostWorld(A_long width, A_long height, PF_PixelFormat format, A_long paddingPixels, Pixels fill)
    : format_(format), paddingPixels_(std::max<A_long>(paddingPixels, 0)) {
    width = std::max<A_long>(width, 0);
    height = std::max<A_long>(height, 0);
    // 10 pixels plus 2 of padding at 4 bytes each give 48 bytes per row, 40 of them used. An
    // unknown format has 0 bytes per pixel, so just the two guards are allocated.
    const std::size_t rowbytes = (static_cast<std::size_t>(width) + paddingPixels_) * bytesPerPixel(format);
    size_ = rowbytes * height + 2 * guardBytes;
    // Not value-initialised: every byte is written below or by the caller, once.
    memory_.reset(new unsigned char[size_]);
    // prepare takes the sizes from the record and copies them out before resetting it, so they
    // must be in place before it runs.
    record_.rowbytes = static_cast<A_long>(rowbytes);
    record_.width = width;
    record_.height = height;
    prepare(fill);
}

void HostWorld::prepare(Pixels fill) {
    const A_long width = record_.width;
    const A_long height = record_.height;
    const A_long rowbytes = record_.rowbytes;
    std::memset(memory_.get(), guardValue, guardBytes);
    std::memset(memory_.get() + size_ - guardBytes, guardValue, guardBytes);
    const std::size_t used = static_cast<std::size_t>(width) * bytesPerPixel(format_);
    const std::size_t padding = static_cast<std::size_t>(rowbytes) - used;
    // Without padding the rows are contiguous and one memset clears them. With padding each row is
    // handled alone, even when its pixels are left to the caller, since the pattern must be
    // restored.
    if (fill == Pixels::cleared && padding == 0) {
        std::memset(pixels(), 0, used * height);
    } else if (fill == Pixels::cleared || padding > 0) {
        for (A_long y = 0; y < height; ++y) {
            unsigned char* row = pixels() + static_cast<std::size_t>(rowbytes) * y;
            if (fill == Pixels::cleared) std::memset(row, 0, used);
            std::memset(row + used, paddingValue, padding);
        }
    }
    record_ = PF_EffectWorld{};
    record_.world_flags = format_ == PF_PixelFormat_ARGB64 ? PF_WorldFlag_DEEP
                          : (format_ == PF_PixelFormat_ARGB128 || format_ == PF_PixelFormat_GPU_BGRA128)
                              ? PF_WorldFlag_FLOAT
                              : 0;
    // A GPU world gives no CPU pointer in its record, though the memory behind pixels() exists.
    record_.data = onGpu() ? nullptr : reinterpret_cast<PF_PixelPtr>(pixels());
    record_.rowbytes = rowbytes;
    record_.width = width;
    record_.height = height;
    record_.extent_hint = {0, 0, width, height};
    record_.platform_ref = this;
    record_.pix_aspect_ratio = {1, 1};
    // A renewed world has fresh guards, so a new breach can be reported again.
    overflowReported = false;
}

std::unique_ptr<HostWorld> HostWorld::fromImage(const ImageView& image, PF_PixelFormat format, A_long paddingPixels) {
    // The world takes the image's size, so write covers the pixels that prepare leaves unset.
    std::unique_ptr<HostWorld> world(
        new HostWorld(image.width, image.height, format, paddingPixels, Pixels::leftToWrite));
    world->write(image);
    return world;
}

void HostWorld::renew() { prepare(Pixels::cleared); }

void HostWorld::renew(const ImageView& image) {
    // The image must be at least as large as the world: write fills just the overlap, and pixels
    // outside it would keep their earlier contents.
    prepare(Pixels::leftToWrite);
    write(image);
}

// x and y are not checked against the size; the caller keeps them in range.
std::array<float, 4> HostWorld::pixel(A_long x, A_long y) const {
    std::array<float, 4> argb{};
    loadRow(format_, pixels() + static_cast<std::size_t>(rowbytes()) * y + bytesPerPixel(format_) * x, 1, argb.data());
    return argb;
}

void HostWorld::setPixel(A_long x, A_long y, const std::array<float, 4>& argb) {
    storeRow(format_, argb.data(), 1, pixels() + static_cast<std::size_t>(rowbytes()) * y + bytesPerPixel(format_) * x);
}

void HostWorld::write(const ImageView& image) {
    const A_long w = std::min(width(), image.width);
    const A_long h = std::min(height(), image.height);
    // A negative width would turn into a huge count in the cast below; a height of 0 or less
    // simply skips the loop.
    if (w <= 0) return;
    for (A_long y = 0; y < h; ++y) {
        unsigned char* row = pixels() + static_cast<std::size_t>(rowbytes()) * y;
        storeRow(format_, image.row(y), static_cast<std::size_t>(w), row);
    }
}

Image HostWorld::toImage() const {
    Image image;
    image.width = width();
    image.height = height();
    // Filled row by row, not cleared first: each value is written once.
    image.argb.reserve(static_cast<std::size_t>(width()) * height() * 4);
    std::vector<float> row(static_cast<std::size_t>(width()) * 4);
    for (A_long y = 0; y < height(); ++y) {
        loadRow(format_, pixels() + static_cast<std::size_t>(rowbytes()) * y, row.size() / 4, row.data());
        image.argb.insert(image.argb.end(), row.begin(), row.end());
    }
    return image;
}

bool HostWorld::guardsIntact() const {
    const auto isGuard = [](unsigned char b) { return b == guardValue; };
    const unsigned char* end = memory_.get() + size_;
    // Covers the 64 bytes at either end, not the padding inside the rows.
    return std::all_of(memory_.get(), memory_.get() + guardBytes, isGuard) &&
           std::all_of(end - guardBytes, end, isGuard);
}

}  // namespace quarn::host
