#pragma once
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "graph/NodeOp.h"
#include "graph/OpArgument.h"

namespace quarn {

// The last steps of making any node: the trace lines of its identity (the hash is computed
// here and kept), the evaluated flag cleared, and the check that its sizes fit its order
// ("dims don't match" otherwise).
void finishNode(NodeOp& node);

// The one way to make an operation node: built locally from the arguments, moved into its
// shared object, then finished. Whatever fails reaches the caller and leaves no node behind.
template <class Op>
std::shared_ptr<NodeOp> makeNode(std::vector<OpArgument> args) {
    static_assert(std::is_base_of_v<NodeOp, Op>, "graph nodes derive from NodeOp");
    Op local(std::move(args));
    auto node = std::make_shared<Op>(std::move(local));
    finishNode(*node);
    return node;
}

}  // namespace quarn
