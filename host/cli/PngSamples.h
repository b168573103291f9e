#pragma once
#include <opencv2/core/mat.hpp>

#include "host/pixels/Image.h"

namespace quarn::cli {

// A rendered frame's samples for a PNG in one pass over its rows: B, G, R, A, each channel
// times the file's white (255 or 65535) rounded to the nearest, ties to even, and saturated;
// NaN, infinities and values whose product leaves the 32-bit range become 0, as OpenCV's
// rounding conversion makes them.
cv::Mat pngSamples(const host::Image& frame, int bits);

}  // namespace quarn::cli
