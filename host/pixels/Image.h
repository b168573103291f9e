#pragma once
#include <array>
#include <vector>

#include "host/pixels/DefaultInitAllocator.h"
#include "host/pixels/ImageView.h"
#include "platform/hostapi/HostTypes.h"

namespace quarn::host {

// The host's own picture of a layer frame: float channels in the order A, R, G, B, 0 to 1
// for what 8-bit and 16-bit worlds can hold (float worlds may hold any value).
struct Image {
    A_long width = 0;
    A_long height = 0;
    using Values = std::vector<float, DefaultInitAllocator<float>>;
    Values argb;  // width * height * 4 values, row by row

    Image() = default;
    Image(A_long width, A_long height);  // transparent black
    // Of that size, its values left for the caller to write, every one.
    static Image ofSize(A_long width, A_long height);
    static Image filled(A_long width, A_long height, std::array<float, 4> argb);

    bool empty() const { return width <= 0 || height <= 0; }
    float* pixel(A_long x, A_long y) { return argb.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    const float* pixel(A_long x, A_long y) const {
        return argb.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }

    ImageView view() const { return {argb.data(), width, height, static_cast<std::size_t>(width) * 4}; }

    // Whether the frame at a render scale is the frame itself (no pixel is dropped).
    bool keepsSize(PF_RationalScale x, PF_RationalScale y) const;
    // The frame at a render scale: ceil(size * num / den) pixels, each the nearest source pixel.
    Image downsampled(PF_RationalScale x, PF_RationalScale y) const;
    // The part inside `rect` (clipped to the image), without a copy.
    ImageView cropped(const PF_LRect& rect) const { return view().cropped(rect); }
};

// ceil(size * num / den), the size of a layer at a render scale.
A_long scaledSize(A_long size, PF_RationalScale scale);

}  // namespace quarn::host
