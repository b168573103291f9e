#pragma once
#include "aehost/CommandContext.h"
#include "aehost/QuarnPlugin.h"
#include "aehost/StepResult.h"

namespace quarn {

// Everything a frame's render needs, gathered into RenderArgs in a host handle: in After
// Effects in Smart Pre-Render (the handle travels to Smart Render as the pre-render data), in
// Premiere Pro at the start of Render Main.

// Makes the frame's record (locked until the frame's end) and fills it: the effect's
// EffectArgs and the "Backend & Performance" values.
StepResult checkoutUserArgs(const QuarnPlugin& plugin, CommandContext* context);

// The layer map: the input layer at each time offset the effect asks for.
StepResult checkoutInputLayer(const QuarnPlugin& plugin, CommandContext* context);

// Smart Pre-Render ("Pre Render").
StepResult handleSmartPreRender(const QuarnPlugin& plugin, CommandContext* context);

}  // namespace quarn
