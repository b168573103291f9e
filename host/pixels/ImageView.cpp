#include "host/pixels/ImageView.h"

#include <algorithm>

namespace quarn::host {

PF_LRect clippedRect(const PF_LRect& rect, A_long width, A_long height) {
    PF_LRect clipped{};
    clipped.left = std::clamp<A_long>(rect.left, 0, width);
    clipped.top = std::clamp<A_long>(rect.top, 0, height);
    clipped.right = std::clamp<A_long>(rect.right, clipped.left, width);
    clipped.bottom = std::clamp<A_long>(rect.bottom, clipped.top, height);
    return clipped;
}

ImageView ImageView::cropped(const PF_LRect& rect) const {
    const PF_LRect clipped = clippedRect(rect, width, height);
    ImageView part = *this;
    // An empty part has no pixel to point at (its first row may lie past the last).
    if (clipped.right > clipped.left && clipped.bottom > clipped.top)
        part.argb = argb + stride * static_cast<std::size_t>(clipped.top) +
                    static_cast<std::size_t>(clipped.left) * 4;
    part.width = clipped.right - clipped.left;
    part.height = clipped.bottom - clipped.top;
    return part;
}

}  // namespace quarn::host
