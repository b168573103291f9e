#pragma once
#include "aehost/CommandContext.h"
#include "aehost/QuarnPlugin.h"
#include "aehost/RenderResult.h"
#include "aehost/StepResult.h"
#include "tensor/QuarnTensor.h"

namespace quarn {

// The render commands: the effect's render, then render post (its result into the output
// world), then the frame's two clean-up steps. An exception leaving the render reaches the
// dispatcher, which copies the input where it should and then ends the frame.

// Smart Render and Smart Render GPU (gpuFramework set by the dispatcher).
StepResult handleSmartRender(const QuarnPlugin& plugin, CommandContext* context);

// Premiere Pro's Render ("Render Main"): pre-render and render in one command.
StepResult handleRender(const QuarnPlugin& plugin, CommandContext* context);

// A tensor is written into the output world; a world result was already written.
StepResult renderPost(RenderResult result, CommandContext* context);

StepResult writeTensorToOutput(QuarnTensor tensor, CommandContext* context);

}  // namespace quarn
