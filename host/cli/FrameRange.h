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

// The frames a selection names in a composition where one frame lasts timeStep / timeScale
// seconds: a time selects the frame showing at that time.
FrameSpan framesOf(const FrameSelection& selection, A_u_long timeScale, A_long timeStep);

}  // namespace quarn::cli
