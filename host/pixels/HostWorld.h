#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <memory>

#include "host/pixels/Image.h"
#include "platform/hostapi/Worlds.h"

namespace quarn::host {

// Bytes of one pixel of a format; 0 for an unknown format.
std::size_t bytesPerPixel(PF_PixelFormat format);
bool isKnownFormat(PF_PixelFormat format);

// A world the host made: its pixel memory lies between guard bytes, and the padding at the end
// of each row holds a pattern, so that a plug-in that ignores rowbytes reads visible garbage and
// one that writes past the rows is caught.
class HostWorld {
public:
    static constexpr std::size_t guardBytes = 64;
    static constexpr unsigned char guardValue = 0xFD;
    static constexpr unsigned char paddingValue = 0xAB;

    // rowbytes = (width + paddingPixels) * bytes per pixel; the pixels are transparent black.
    HostWorld(A_long width, A_long height, PF_PixelFormat format, A_long paddingPixels);
    HostWorld(const HostWorld&) = delete;
    HostWorld& operator=(const HostWorld&) = delete;

    // A world of the image's size showing it.
    static std::unique_ptr<HostWorld> fromImage(const ImageView& image, PF_PixelFormat format, A_long paddingPixels);
    static std::unique_ptr<HostWorld> fromImage(const Image& image, PF_PixelFormat format, A_long paddingPixels) {
        return fromImage(image.view(), format, paddingPixels);
    }

    // The record handed to the plug-in; its platform_ref points back to this world.
    PF_EffectWorld* record() { return &record_; }
    const PF_EffectWorld& record() const { return record_; }
    PF_PixelFormat format() const { return format_; }
    bool onGpu() const { return format_ == PF_PixelFormat_GPU_BGRA128; }
    // The layout as made: the record's fields are the plug-in's to overwrite, the memory's
    // bounds are not.
    A_long width() const { return width_; }
    A_long height() const { return height_; }
    A_long rowbytes() const { return rowbytes_; }
    A_long paddingPixels() const { return paddingPixels_; }
    // The first row (the GPU Device Suite's memory for a GPU world).
    unsigned char* pixels() { return memory_.get() + guardBytes; }
    const unsigned char* pixels() const { return memory_.get() + guardBytes; }
    // The bytes of all rows, their padding included, that follow pixels().
    std::size_t rowsSize() const { return size_ - 2 * guardBytes; }

    // Channels as A, R, G, B in the host's scale (8-bit / 255, 16-bit / 32768, float as is).
    std::array<float, 4> pixel(A_long x, A_long y) const;
    // 8-bit and 16-bit channels are rounded and clamped.
    void setPixel(A_long x, A_long y, const std::array<float, 4>& argb);
    void write(const ImageView& image) { writeRows(&image, false); }  // the overlap of both sizes
    void write(const Image& image) { write(image.view()); }
    Image toImage() const;

    // Makes a world whose guards are intact what a new one of its size would be: every pixel
    // transparent black, or the image's (transparent black where the image does not reach), the
    // padding pattern, the record as made. For a world used again.
    void renew();
    void renew(const ImageView& image);
    // The same from the rows (rowsSize() bytes) that an earlier renewal or making of this world
    // gave, copied rather than converted again.
    void renewFrom(const unsigned char* rows);

    // False once anything was written into the guard bytes before or after the rows.
    bool guardsIntact() const;
    // Set when a broken guard was reported, so that it is reported once.
    bool overflowReported = false;

    // Readers that may still read the pixels on another thread (a frame's output not yet read
    // back). The host serves the world again only once none is left: a reader lets go with
    // release order and the host asks with acquire order, so every read comes before the
    // world is written again.
    void addReader() const { readers_.fetch_add(1, std::memory_order_relaxed); }
    void dropReader() const { readers_.fetch_sub(1, std::memory_order_release); }
    bool hasReaders() const { return readers_.load(std::memory_order_acquire) > 0; }

private:
    HostWorld(A_long width, A_long height, PF_PixelFormat format, A_long paddingPixels, const ImageView* image);
    // Guard bytes, the image's pixels (or none), transparent black beyond them, padding, record.
    void prepare(const ImageView* image);
    // The guard bytes and the record as made.
    void reset();
    // The image's pixels where it reaches; with `wholeRows` every row, transparent black beyond
    // the image, and the padding pattern.
    void writeRows(const ImageView* image, bool wholeRows);

    PF_PixelFormat format_;
    A_long paddingPixels_;
    A_long width_ = 0;
    A_long height_ = 0;
    A_long rowbytes_ = 0;
    std::size_t size_ = 0;
    std::unique_ptr<unsigned char[]> memory_;
    PF_EffectWorld record_{};
    mutable std::atomic<int> readers_{0};
};

}  // namespace quarn::host
