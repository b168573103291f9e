#pragma once
#include "host/state/HostState.h"

namespace quarn::host {

// One frame as After Effects renders it: Smart Pre-Render, then Smart Render, or Smart Render
// GPU when the host offers a GPU framework and the pre-render allows it.
FrameResult renderAfterEffects(HostState& state, A_long time, PF_Handle sequenceData);

// One frame as Premiere Pro renders it: Render, with the input layer in params[0].
FrameResult renderPremiere(HostState& state, A_long time, PF_Handle sequenceData);

}  // namespace quarn::host
