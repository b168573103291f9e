#include "host/ImageView.h"

#include <algorithm>

namespace quarn::host {

ImageView ImageView::cropped(const PF_LRect& rect) const {
    const A_long left = std::clamp<A_long>(rect.left, 0, width);
    const A_long top = std::clamp<A_long>(rect.top, 0, height);
    const A_long right = std::clamp<A_long>(rect.right, left, width);
    const A_long bottom = std::clamp<A_long>(rect.bottom, top, height);
    ImageView part = *this;
    // An empty part has no pixel to point at (its first row may lie past the last).
    if (right > left && bottom > top)
        part.argb =
            argb + stride * static_cast<std::size_t>(top) + static_cast<std::size_t>(left) * 4;
    part.width = right - left;
    part.height = bottom - top;
    return part;
}

}  // namespace quarn::host
