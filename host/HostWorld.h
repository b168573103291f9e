#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "host/Image.h"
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

    // rowbytes = (width + paddingPixels) * bytes per pixel.
    HostWorld(A_long width, A_long height, PF_PixelFormat format, A_long paddingPixels);
    HostWorld(const HostWorld&) = delete;
    HostWorld& operator=(const HostWorld&) = delete;

    static std::unique_ptr<HostWorld> fromImage(const Image& image, PF_PixelFormat format, A_long paddingPixels);

    // The record handed to the plug-in; its platform_ref points back to this world.
    PF_EffectWorld* record() { return &record_; }
    const PF_EffectWorld& record() const { return record_; }
    PF_PixelFormat format() const { return format_; }
    bool onGpu() const { return format_ == PF_PixelFormat_GPU_BGRA128; }
    A_long width() const { return record_.width; }
    A_long height() const { return record_.height; }
    A_long rowbytes() const { return record_.rowbytes; }
    // The first row (the GPU Device Suite's memory for a GPU world).
    unsigned char* pixels() { return memory_.data() + guardBytes; }
    const unsigned char* pixels() const { return memory_.data() + guardBytes; }

    // Channels as A, R, G, B in the host's scale (8-bit / 255, 16-bit / 32768, float as is).
    std::array<float, 4> pixel(A_long x, A_long y) const;
    // 8-bit and 16-bit channels are rounded and clamped.
    void setPixel(A_long x, A_long y, const std::array<float, 4>& argb);
    void write(const Image& image);  // the overlap of both sizes
    Image toImage() const;

    // False once anything was written into the guard bytes before or after the rows.
    bool guardsIntact() const;
    // Set when a broken guard was reported, so that it is reported once.
    bool overflowReported = false;

private:
    PF_PixelFormat format_;
    std::vector<unsigned char> memory_;
    PF_EffectWorld record_{};
};

}  // namespace quarn::host
