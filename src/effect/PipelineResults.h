#pragma once
#include <memory>

#include "aehost/CommandContext.h"
#include "aehost/RenderResult.h"

namespace quarn {

class NodeOp;

// The two ends of a mode pipeline.

// The frame's output world; refused (err line, exception) when none is checked out.
const PF_EffectWorld& outputWorld(const CommandContext* context);

// The output world as the result: already written (an early out or a layer copy), or left as
// checked out.
RenderResult outputWorldResult(const CommandContext* context);

// Evaluates the graph from `image`, asking the host for a cancel at every node, and returns the
// tensor still to be written into the output world.
RenderResult evaluatedImage(const CommandContext* context, const std::shared_ptr<NodeOp>& image);

}  // namespace quarn
