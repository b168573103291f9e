#pragma once
#include <cstddef>

#include "platform/hostapi/HostTypes.h"

namespace quarn::host {

// A window onto pixels of an Image: `height` rows of `width` pixels (A, R, G, B floats), each row
// `stride` floats after the one before. It owns nothing: the image must outlive it.
struct ImageView {
    const float* argb = nullptr;
    A_long width = 0;
    A_long height = 0;
    std::size_t stride = 0;

    const float* row(A_long y) const { return argb + stride * static_cast<std::size_t>(y); }
    // The part inside `rect`, clipped to the view.
    ImageView cropped(const PF_LRect& rect) const;
};

// `rect` clipped to a picture of that size: the part of it that cropped() shows.
PF_LRect clippedRect(const PF_LRect& rect, A_long width, A_long height);

}  // namespace quarn::host
