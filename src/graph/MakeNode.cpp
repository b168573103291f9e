/*
 * Completes a node once it sits in its shared object: traces its identity, which fixes its hash,
 * and rejects a description whose number of sizes differs from what its order expects, such as
 * three sizes with bchw.
 */
#include "graph/MakeNode.h"

#include <cstdint>

#include "common/Failure.h"
#include "common/Logging.h"
#include "tensor/TensorEnums.h"

namespace quarn {

void finishNode(NodeOp& node) {
    logTrace("created {}", node.name());
    logTrace("sizes {}", node.sizes());
    logTrace("order {}", orderName(node.order_));
    logTrace("device {}", static_cast<std::int32_t>(node.device_));
    logTrace("hash {}", node.hash());
    node.evaluated_ = false;
    if (static_cast<std::size_t>(expectedDims(node.order_)) == node.sizes_.size()) {
        logTrace("dims match");
        logTrace("\n");
        return;
    }
    failWith("dims don't match");
}

}  // namespace quarn
