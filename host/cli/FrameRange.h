#pragma once
#include "host/cli/RenderOptions.h"
#include "platform/hostapi/HostTypes.h"

namespace quarn::cli {

// Frame numbers from 0, both ends included.
struct FrameSpan {
    int first = 0;
    int last = 0;
    int count() const { return last - first + 1; }
};

// The last frame the host's clock can show: frame n starts at n * timeStep and its end must
// be a time as well.
A_long lastFrameOnClock(A_long timeStep);

// The frames a selection names in a composition where one frame lasts timeStep / timeScale
// seconds: a time selects the frame showing at that time. A frame past the clock's last is
// refused with a usage error naming --frames or --time.
FrameSpan framesOf(const FrameSelection& selection, A_u_long timeScale, A_long timeStep);

}  // namespace quarn::cli
