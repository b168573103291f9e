/*
 * Sets the generator options on its own copy of `options` and returns the node before make(), so
 * callers can still set a shape.
 */
#include "effect/Superresolution.h"

#include <utility>
#include <vector>

#include "effect/GenerativePipeline.h"
#include "effect/ModelCatalogue.h"

namespace quarn {

InferenceNode superresolution(std::shared_ptr<NodeOp> image, const RunFlags& flags,
                              InferenceOptions options) {
    useGeneratorOptions(options);
    return InferenceNode(superresolutionModel, {std::move(image)}, flags, options);
}

}  // namespace quarn
