/*
 * Converts a selection given in frames or seconds to frame numbers, and refuses those past the
 * clock's end with a usage error. Both ends are checked, the first one first, so its error is the
 * one reported.
 */
#include "host/cli/FrameRange.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "host/cli/CliError.h"

namespace quarn::cli {

namespace {

[[noreturn]] void refusePastClock(const char* option, const std::string& what, A_long last) {
    throw usageError(
        fmt::format("{}: {} is past the last frame the composition's clock holds, frame {}", option,
                    what, last));
}

int checkedFrame(std::int64_t frame, A_long timeStep) {
    if (frame > lastFrameOnClock(timeStep))
        refusePastClock("--frames", fmt::format("frame {}", frame), lastFrameOnClock(timeStep));
    return static_cast<int>(frame);
}

// At 30 frames a second, 0.05 s gives 1.5 and so frame 1.
int frameAt(double seconds, A_u_long timeScale, A_long timeStep) {
    // A small allowance keeps a time typed as a frame's start (0.1 s at 30 fps) on that frame.
    const double frame = std::floor(seconds * timeScale / timeStep + 1e-9);
    // Negated so that NaN is refused too, and done before the cast, which is undefined for values
    // int cannot hold.
    if (!(frame <= lastFrameOnClock(timeStep)))
        refusePastClock("--time", fmt::format("{} s", seconds), lastFrameOnClock(timeStep));
    return static_cast<int>(frame);
}

}  // namespace

A_long lastFrameOnClock(A_long timeStep) {
    // The - 1 leaves room for the frame's end: with a 32-bit A_long and a timeStep of 1000, frame
    // 2147482 ends at 2147483000.
    return std::numeric_limits<A_long>::max() / timeStep - 1;
}

FrameSpan framesOf(const FrameSelection& selection, A_u_long timeScale, A_long timeStep) {
    if (selection.unit == FrameSelection::Unit::frames)
        return {checkedFrame(selection.firstFrame, timeStep),
                checkedFrame(selection.lastFrame, timeStep)};
    return {frameAt(selection.firstSecond, timeScale, timeStep),
            frameAt(selection.lastSecond, timeScale, timeStep)};
}

}  // namespace quarn::cli
