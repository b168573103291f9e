#pragma once
#include "aehost/CommandContext.h"
#include "aehost/StepResult.h"
#include "platform/hostapi/Commands.h"

namespace quarn {

// The end of a frame: what it checked out goes back to the host and its record is released.
// Each function does nothing once the frame's record is gone, so a second call is harmless.

// Checks the layer map's checkouts back in (smart: through the smart-render callbacks; else
// the parameter checkouts, whose world copies are freed) with every other checkout the frame
// made, then frees the map. Always {0, ""}.
StepResult cleanupLayerMap(CommandContext* context, bool smart);

// Frees the EffectArgs and disposes the RenderArgs handle (the context forgets both). A handle
// suite that cannot be acquired leaves its message and throws 13; the EffectArgs is freed
// anyway.
StepResult cleanupArgs(CommandContext* context);

// Both clean-up steps in order, the second also after a failing first; the code of the first
// that failed, else 0.
StepResult finishFrame(CommandContext* context, bool smart);

// A Smart Pre-Render that fails after making the frame's record: the record is released
// (nothing was checked out for the render yet) and the host given no pre-render data.
StepResult discardPreRender(CommandContext* context);

// After an exception left a command that still holds a frame record: releases it as the
// command's own end would have. Never throws.
void releaseFrameAfterFailure(CommandContext* context, PF_Cmd command);

}  // namespace quarn
