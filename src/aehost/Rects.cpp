/*
 * Grows a rectangle step by step into the bounds of several, leaving empty ones out.
 */
#include "aehost/Rects.h"

#include <algorithm>

namespace quarn {

namespace {

bool isEmpty(const PF_LRect& r) { return r.left >= r.right || r.top >= r.bottom; }

}  // namespace

void rectUnion(const PF_LRect& source, PF_LRect& destination) {
    if (isEmpty(destination)) {
        destination = source;
        return;
    }
    if (isEmpty(source)) return;
    // Both are non-empty here: left, top, right, bottom of 0, 0, 10, 10 and 5, -2, 20, 8 give 0,
    // -2, 20, 10.
    destination.left = std::min(destination.left, source.left);
    destination.top = std::min(destination.top, source.top);
    destination.right = std::max(destination.right, source.right);
    destination.bottom = std::max(destination.bottom, source.bottom);
}

}  // namespace quarn
