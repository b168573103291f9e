/*
 * Packs a pipeline's outcome into a RenderResult whose index tells the receiver whether the pixels
 * are already in the output world or still in a tensor.
 */
#include "effect/PipelineResults.h"

#include <utility>
#include <variant>

#include "aehost/AECallback.h"
#include "common/Failure.h"
#include "common/Logging.h"
#include "graph/NodeOp.h"

namespace quarn {

const PF_EffectWorld& outputWorld(const CommandContext* context) {
    if (!context->output) {
        failWith("no output world");
    }
    return *context->output;
}

RenderResult outputWorldResult(const CommandContext* context) {
    return RenderResult(std::in_place_index<renderResultWorld>, outputWorld(context));
}

RenderResult evaluatedImage(const CommandContext* context, const std::shared_ptr<NodeOp>& image) {
    AECallback progress(context->inData);
    // The graph's work happens in this call; `progress` has to live until it returns.
    NodeResult result = image->evaluateGraph(&progress, " ");
    return RenderResult(std::in_place_index<renderResultTensor>, std::get<nodeResultValueIndex>(result).toTensor());
}

}  // namespace quarn
