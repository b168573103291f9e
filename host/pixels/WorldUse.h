#pragma once
#include <cstdint>

#include "platform/hostapi/Worlds.h"

namespace quarn::host {

// What a world is made for, so that a world released after one frame can serve the next: the
// layer it shows (its parameter index, or `output`), at which time from the frame's, and its
// layout.
struct WorldUse {
    static constexpr A_long output = -1;

    A_long layer = output;
    std::int64_t timeOffset = 0;
    A_long width = 0;
    A_long height = 0;
    PF_PixelFormat format = 0;
    A_long paddingPixels = 0;
};

}  // namespace quarn::host
