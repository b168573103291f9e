#pragma once
#include "platform/hostapi/HostTypes.h"

namespace quarn {

// Grows `destination` to cover `source` (rectangles empty when left >= right or top >= bottom):
// an empty destination becomes the source, an empty source changes nothing.
void rectUnion(const PF_LRect& source, PF_LRect& destination);

}  // namespace quarn
