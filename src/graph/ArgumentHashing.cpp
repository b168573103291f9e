/*
 * Feeds the arguments of a graph node into its hash state, choosing the bytes by the kind of each
 * argument. Plain values go in directly, input nodes through their own hashes, and lists element
 * by element. A model name is first resolved through the owner's model server. A new argument kind
 * needs a case in hashArgument, or hashing a node that carries it fails.
 */
#include "graph/ArgumentHashing.h"

#include <ATen/TensorIndexing.h>

#include <cstdint>

#include "common/Failure.h"
#include "common/Logging.h"
#include "graph/NodeOp.h"
#include "model/ModelServer.h"

namespace quarn {
namespace {

// Hashes the object's raw memory, so T must be a plain value without padding or pointers to
// content that should count. Types with padding need their members fed one at a time.
template <typename T>
void hashValue(const T& value, HashState& state) {
    hashBytes(&value, sizeof(T), state);
}

void hashNode(const std::shared_ptr<NodeOp>& node, HashState& state) {
    hashNodeHash(requireNode(node)->hash(), state);
}

// Field by field and only the fields that the index's kind defines: LibTorch leaves the others
// (and the padding between them) uninitialised, and feeding them would make equal index lists
// hash differently. A tensor index counts by the identity of its tensor.
void hashTensorIndex(const at::indexing::TensorIndex& index, HashState& state) {
    // The kind is fed after the values. It is all that separates None from an ellipsis, and it
    // also tells an integer index from a boolean one.
    std::int32_t kind = 0;
    if (index.is_none()) {
        kind = 0;
    } else if (index.is_ellipsis()) {
        kind = 1;
    } else if (index.is_integer()) {
        kind = 2;
        hashValue(index.integer(), state);
    } else if (index.is_boolean()) {
        kind = 3;
        hashValue(index.boolean(), state);
    } else if (index.is_slice()) {
        kind = 4;
        // LibTorch replaces omitted slice bounds with defaults when the slice is built, so [:] and
        // [0:] feed the same three values.
        hashValue(index.slice().start(), state);
        hashValue(index.slice().stop(), state);
        hashValue(index.slice().step(), state);
    } else {
        kind = 5;
        // The address of the shared tensor implementation: two handles to one tensor hash alike,
        // two separate tensors with equal contents do not.
        const void* identity = index.tensor().unsafeGetTensorImpl();
        hashValue(identity, state);
    }
    hashValue(kind, state);
}

}  // namespace

void hashArgument(const OpArgument& argument, const NodeOp& owner, HashState& state) {
    switch (argumentIndex(argument)) {
        case argInt: return hashValue(std::get<argInt>(argument), state);
        case argOrder: return hashValue(std::get<argOrder>(argument), state);
        case argDevice: return hashValue(std::get<argDevice>(argument), state);
        case argTensorType: return hashValue(std::get<argTensorType>(argument), state);
        case argColor: return hashValue(std::get<argColor>(argument), state);
        case argNode: return hashNode(std::get<argNode>(argument), state);
        // The width counts too: 0.5 as a float feeds four bytes and as a double eight, so the two
        // are different input to the hash.
        case argFloat: return hashValue(std::get<argFloat>(argument), state);
        case argDouble: return hashValue(std::get<argDouble>(argument), state);
        case argBool: return hashValue(std::get<argBool>(argument), state);
        case argUnused9: return hashValue(std::get<argUnused9>(argument), state);
        case argInt64List:
            // Only the elements are fed, in order; an empty list adds nothing.
            for (const auto value : std::get<argInt64List>(argument)) hashValue(value, state);
            return;
        case argTriple:
            for (const auto value : std::get<argTriple>(argument)) hashValue(value, state);
            return;
        case argIndices:
            for (const auto& index : std::get<argIndices>(argument).indices) hashTensorIndex(index, state);
            return;
        case argUnused13: return hashValue(std::get<argUnused13>(argument), state);
        case argInterpolation: return hashValue(std::get<argInterpolation>(argument), state);
        case argNodeList:
            for (const auto& node : std::get<argNodeList>(argument)) hashNode(node, state);
            return;
        case argUnused16: return hashValue(std::get<argUnused16>(argument), state);
        case argOptions: return hashOptions(std::get<argOptions>(argument), state);
        case argRunFlags: return hashRunFlags(std::get<argRunFlags>(argument), state);
        case argModelName: {
            NodeHash model;
            // The hash of the model stands in for its name, so the owner must carry a model server
            // argument whenever it has a model name.
            owner.modelServerArg()->modelHash(model, std::get<argModelName>(argument));
            return hashNodeHash(model, state);
        }
        // Adds nothing, so which server object a node uses does not affect its hash.
        case argModelServer: return;
        case argUnused23: return hashValue(static_cast<float>(std::get<argUnused23>(argument)), state);
        case argText: return hashString(std::get<argText>(argument), state);
        case argUnused25: return hashValue(static_cast<std::uint32_t>(std::get<argUnused25>(argument)), state);
        case argUnused26: {
            const auto& pair = std::get<argUnused26>(argument);
            // Member by member, which keeps padding out of the hash. The second member goes first,
            // and swapping the two lines would change the hash input.
            hashValue(pair.second, state);
            return hashValue(pair.first, state);
        }
        case argReserved: return;
        default:
            // Logs the number of the kind because the failure text does not contain it.
            logError("{}", argumentIndex(argument));
            failWith("type not known");
    }
}

}  // namespace quarn
