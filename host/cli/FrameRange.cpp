#include "host/cli/FrameRange.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "host/cli/CliError.h"

namespace quarn::cli {

namespace {

int frameAt(double seconds, A_u_long timeScale, A_long timeStep) {
    // A small allowance keeps a time typed as a frame's start (0.1 s at 30 fps) on that frame.
    const double frame = std::floor(seconds * timeScale / timeStep + 1e-9);
    if (frame > std::numeric_limits<A_long>::max() / timeStep) {
        throw usageError(fmt::format("{} s is beyond the composition's clock", seconds));
    }
    return static_cast<int>(frame);
}

}  // namespace

FrameSpan framesOf(const FrameSelection& selection, A_u_long timeScale, A_long timeStep) {
    FrameSpan span;
    if (selection.unit == FrameSelection::Unit::frames) {
        span = {static_cast<int>(selection.first), static_cast<int>(selection.last)};
    } else {
        span = {frameAt(selection.first, timeScale, timeStep),
                frameAt(selection.last, timeScale, timeStep)};
    }
    if (span.last > std::numeric_limits<A_long>::max() / timeStep - 1) {
        throw usageError(fmt::format("frame {} is beyond the composition's clock", span.last));
    }
    return span;
}

}  // namespace quarn::cli
