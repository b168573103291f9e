#pragma once
#include "aehost/CommandContext.h"
#include "aehost/StepResult.h"
#include "model/InferenceOptions.h"
#include "platform/hostapi/Worlds.h"
#include "tensor/QuarnTensor.h"

namespace quarn {

// The pixel format of the frame's input layer (offset 0), which every world of the frame
// shares. Without input pixels, or when the host cannot tell, err lines and an exception.
PF_PixelFormat worldPixelFormat(CommandContext* context);

// A host world as a "bchw" tensor in the world's channel order (argb, or bgra for a GPU world),
// values in [0, 1]. A null world is refused (err line, exception).
QuarnTensor worldToTensor(CommandContext* context, PF_EffectWorld* world, const RunFlags& flags,
                          const InferenceOptions& options);

// Writes the tensor into the world in its format, through the CPU (GPU framework 0) or device
// to device (3). The tensor must cover the world; a larger one is cropped.
StepResult tensorToWorld(QuarnTensor tensor, PF_EffectWorld* world, CommandContext* context);

}  // namespace quarn
