#pragma once
#include <memory>

#include "graph/InferenceNode.h"
#include "model/InferenceOptions.h"

namespace quarn {

class NodeOp;

// "rsda" on an rgb image in [0, 1], run with the generator options on top of `options`. The
// node follows its input's shape unless the caller gives the upscaled one.
InferenceNode superresolution(std::shared_ptr<NodeOp> image, const RunFlags& flags,
                              InferenceOptions options);

}  // namespace quarn
