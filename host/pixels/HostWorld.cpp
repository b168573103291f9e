/*
 * Keeps a picture's rows in one block of memory between two guard zones, together with the
 * PF_EffectWorld record that describes them. The constructors and both renew methods go through
 * prepare, which fills the rows and then resets guards and record; renewFrom copies ready-made
 * rows and resets in the same way. storeRow and loadRow convert between the stored format and four
 * floats a pixel. guardsIntact compares the zones with the value reset put there, so its answer
 * covers the time since the last reset.
 */
#include "host/pixels/HostWorld.h"

#include <algorithm>
#include <cstring>

#include "host/pixels/RoundedRows.h"
#include "host/pixels/RowBands.h"

namespace quarn::host {

// The 0 for a format not listed is what isKnownFormat tests.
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
    : HostWorld(width, height, format, paddingPixels, nullptr) {}

HostWorld::HostWorld(A_long width, A_long height, PF_PixelFormat format, A_long paddingPixels,
                     const ImageView* image)
    : format_(format), paddingPixels_(std::max<A_long>(paddingPixels, 0)) {
    width = std::max<A_long>(width, 0);
    height = std::max<A_long>(height, 0);
    // With width 100, 4 padding pixels and ARGB32's 4 bytes a pixel, a row takes 416 bytes. An
    // unknown format gives rows of 0 bytes, leaving just the guards.
    const std::size_t rowbytes = (static_cast<std::size_t>(width) + paddingPixels_) * bytesPerPixel(format);
    size_ = rowbytes * height + 2 * guardBytes;
    // Not value-initialised: every byte is written below, once.
    memory_.reset(new unsigned char[size_]);
    width_ = width;
    height_ = height;
    rowbytes_ = static_cast<A_long>(rowbytes);
    prepare(image);
}

void HostWorld::prepare(const ImageView* image) {
    writeRows(image, true);
    reset();
}

// Leaves the pixels alone. The record is rebuilt from the world's own members, so changes made to
// it since the last reset are dropped.
void HostWorld::reset() {
    std::memset(memory_.get(), guardValue, guardBytes);
    std::memset(memory_.get() + size_ - guardBytes, guardValue, guardBytes);
    record_ = PF_EffectWorld{};
    record_.world_flags = format_ == PF_PixelFormat_ARGB64 ? PF_WorldFlag_DEEP
                          : (format_ == PF_PixelFormat_ARGB128 || format_ == PF_PixelFormat_GPU_BGRA128)
                              ? PF_WorldFlag_FLOAT
                              : 0;
    // A GPU world's record carries no pixel pointer, though its rows still lie in this memory.
    record_.data = onGpu() ? nullptr : reinterpret_cast<PF_PixelPtr>(pixels());
    record_.rowbytes = rowbytes_;
    record_.width = width_;
    record_.height = height_;
    record_.extent_hint = {0, 0, width_, height_};
    record_.platform_ref = this;
    record_.pix_aspect_ratio = {1, 1};
    overflowReported = false;
}

void HostWorld::writeRows(const ImageView* image, bool wholeRows) {
    const std::size_t pixelBytes = bytesPerPixel(format_);
    const std::size_t used = static_cast<std::size_t>(width_) * pixelBytes;
    const std::size_t padding = static_cast<std::size_t>(rowbytes_) - used;
    // The image goes to the top left corner: one larger than the world is cut, a smaller one
    // covers shown by shownRows pixels.
    const A_long shownRows = image ? std::clamp<A_long>(image->height, 0, height_) : 0;
    const std::size_t shown = image ? static_cast<std::size_t>(std::clamp<A_long>(image->width, 0, width_)) : 0;
    // Without wholeRows just the image's rows are visited, and what lies outside the image keeps
    // its bytes.
    const A_long rows = wholeRows ? height_ : (shown > 0 ? shownRows : 0);
    // The bytes written plus the image's floats read.
    const std::size_t bytes = static_cast<std::size_t>(rowbytes_) * rows + shown * shownRows * 4 * sizeof(float);
    // Each row is written in one pass, pixels then padding, by the thread of its band: a fresh
    // world's pages are faulted in by the threads that fill them.
    forRowBands(rows, bytes, [&](A_long begin, A_long end) {
        for (A_long y = begin; y < end; ++y) {
            unsigned char* row = pixels() + static_cast<std::size_t>(rowbytes_) * y;
            const std::size_t stored = y < shownRows ? shown : 0;
            if (stored > 0) storeRow(format_, image->row(y), stored, row);
            if (!wholeRows) continue;
            // Pixels right of the image, or whole rows below it, become zero; without an image
            // stored is 0 and that is every pixel.
            std::memset(row + stored * pixelBytes, 0, used - stored * pixelBytes);
            std::memset(row + used, paddingValue, padding);
        }
    });
}

std::unique_ptr<HostWorld> HostWorld::fromImage(const ImageView& image, PF_PixelFormat format, A_long paddingPixels) {
    return std::unique_ptr<HostWorld>(new HostWorld(image.width, image.height, format, paddingPixels, &image));
}

void HostWorld::renew() { prepare(nullptr); }

void HostWorld::renew(const ImageView& image) { prepare(&image); }

// The rows must have this world's format and rowbytes, since nothing is converted.
void HostWorld::renewFrom(const unsigned char* rows) {
    copyRowBands(rows, pixels(), height_, static_cast<std::size_t>(rowbytes_));
    reset();
}

// The position must lie inside the world. With 416 bytes a row and 4 a pixel, x 3 and y 2 is at
// byte 2 * 416 + 12 = 844.
std::array<float, 4> HostWorld::pixel(A_long x, A_long y) const {
    std::array<float, 4> argb{};
    loadRow(format_, pixels() + static_cast<std::size_t>(rowbytes()) * y + bytesPerPixel(format_) * x, 1, argb.data());
    return argb;
}

void HostWorld::setPixel(A_long x, A_long y, const std::array<float, 4>& argb) {
    storeRow(format_, argb.data(), 1, pixels() + static_cast<std::size_t>(rowbytes()) * y + bytesPerPixel(format_) * x);
}

Image HostWorld::toImage() const {
    Image image = Image::ofSize(width(), height());
    if (image.empty()) return image;
    const std::size_t bytes = static_cast<std::size_t>(rowbytes()) * height() + image.argb.size() * sizeof(float);
    // The picture's values are uninitialised until here: each is written once, by the thread of
    // its band.
    forRowBands(height(), bytes, [&](A_long begin, A_long end) {
        for (A_long y = begin; y < end; ++y)
            loadRow(format_, pixels() + static_cast<std::size_t>(rowbytes()) * y, static_cast<std::size_t>(width()),
                    image.pixel(0, y));
    });
    return image;
}

// Looks at the two zones before and after the rows, not at the padding within them.
bool HostWorld::guardsIntact() const {
    const auto isGuard = [](unsigned char b) { return b == guardValue; };
    const unsigned char* end = memory_.get() + size_;
    return std::all_of(memory_.get(), memory_.get() + guardBytes, isGuard) &&
           std::all_of(end - guardBytes, end, isGuard);
}

}  // namespace quarn::host
