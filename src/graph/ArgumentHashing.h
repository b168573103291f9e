#pragma once
#include "common/NodeHash.h"
#include "graph/OpArgument.h"

namespace quarn {

// Feeds one node argument into a node's hash state by its alternative: numbers and enumeration
// values by their bytes, input nodes by their own hashes, run records by their field hashes, a
// model name by its model's hash (asked of `owner`'s model server). Kinds that have no rule
// (tensors, the 64-bit alternative 18, a valueless argument) throw after "type not known".
void hashArgument(const OpArgument& argument, const NodeOp& owner, HashState& state);

}  // namespace quarn
