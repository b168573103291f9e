/*
 * Holds what all nodes share: construction from the first input, the identity hash, access to
 * arguments and evaluated inputs, and the exchange with the result cache. Arguments are fixed at
 * construction, while inputs_ is filled during evaluation under the same positions, so run() can
 * read both by one index. The cache functions do nothing without a link.
 */
#include "graph/NodeOp.h"

#include <utility>

#include "common/Failure.h"
#include "common/Logging.h"
#include "graph/ArgumentHashing.h"
#include "model/CacheServer.h"
#include "tensor/TensorDims.h"

namespace quarn {

NodeOp::NodeOp() = default;

NodeOp::NodeOp(std::vector<OpArgument> args) : args_(std::move(args)) {
    // Still a base node here: only the base bodies can run.
    NodeOp::inferSizes();
    // Sizes, order and device all come from the same node, the one firstInput() finds, so they
    // agree with each other.
    NodeOp::inferOrder();
    NodeOp::inferDevice();
    NodeOp::validate();
}

NodeOp::NodeOp(NodeOp&& other) noexcept
    : args_(std::move(other.args_)),
      inputs_(std::move(other.inputs_)),
      sizes_(std::move(other.sizes_)),
      order_(other.order_),
      evaluated_(other.evaluated_),
      result_(std::move(other.result_)),
      hashValid_(other.hashValid_),
      hash_(other.hash_),
      device_(other.device_),
      cache_(std::move(other.cache_)),
      destination_(std::move(other.destination_)) {}

NodeOp::~NodeOp() = default;

// Input nodes contribute their own hashes, so the value covers the whole sub-graph. As it is kept,
// args_ must not change after the first call: the node would still be found under its old
// identity.
NodeHash NodeOp::hash() {
    if (hashValid_) return hash_;
    HashState state;
    hashString(name(), state);
    for (const auto& argument : args_) {
        logTrace("hash for type {}", argumentIndex(argument));
        hashArgument(argument, *this, state);
    }
    hash_ = NodeHash::of(state);
    hashValid_ = true;
    return hash_;
}

std::string NodeOp::name() const { return "base"; }

NodeResult NodeOp::run() {
    failWith("run should never be called, called on base object");
}

std::shared_ptr<NodeResult> NodeOp::cachedResult() {
    // Tested before hash() is called, so nodes without a link do no hashing for a lookup.
    if (!cache_) return nullptr;
    return lookupCache(hash());
}

void NodeOp::inferSizes() { sizes_ = firstInput()->sizes_; }
void NodeOp::inferOrder() { order_ = firstInput()->order_; }
void NodeOp::inferDevice() { device_ = firstInput()->device_; }
void NodeOp::validate() { logTrace("default asserts"); }
void NodeOp::offerDestinations() {}

void NodeOp::offerDestination(at::Tensor part) {
    // An evaluated node will not run again, and a cached result gets a second holder, which must
    // not see the consumer's buffer.
    if (evaluated_ || cache_) return;
    destination_ = std::move(part);
}

// Takes the first node or node list in argument order and skips other kinds. An empty list throws
// std::out_of_range instead of letting the search go on to later arguments.
std::shared_ptr<NodeOp> NodeOp::firstInput() const {
    logTrace("get first op to evaluate on {}", name());
    for (const auto& argument : args_) {
        if (const auto* node = std::get_if<argNode>(&argument)) return requireNode(*node);
        if (const auto* list = std::get_if<argNodeList>(&argument)) return requireNode(list->at(0));
    }
    failWith("could not get op to evaluate for input op. Did you forget to set input? {}", name());
}

// Only the first server argument counts; if it is null, the search stops and fails.
std::shared_ptr<ModelServer> NodeOp::modelServerArg() const {
    for (const auto& argument : args_) {
        if (const auto* server = std::get_if<argModelServer>(&argument)) {
            // A null link cannot answer for a model either.
            if (*server) return *server;
            break;
        }
    }
    failWith("no model server passed");
}

std::shared_ptr<NodeResult> NodeOp::lookupCache(const NodeHash& key) {
    if (!cache_) return nullptr;
    std::shared_ptr<CacheValue> found;
    cache_->find(found, key);
    if (!found) return nullptr;
    // The cache entry and the node result are separate variants, so each alternative is mapped by
    // its own index constant. storeResult does the reverse.
    switch (found->index()) {
        case cacheValueValueIndex:
            return std::make_shared<NodeResult>(std::in_place_index<nodeResultValueIndex>,
                                                std::get<cacheValueValueIndex>(*found));
        case cacheValueMatIndex:
            return std::make_shared<NodeResult>(std::in_place_index<nodeResultMatIndex>,
                                                std::get<cacheValueMatIndex>(*found));
        default:
            failWith("can't convert to graph eval");
    }
}

void NodeOp::storeResult(NodeResult result, const NodeHash& key) {
    if (!cache_) return;
    if (result.index() == nodeResultMatIndex) {
        cache_->insert(CacheValue(std::in_place_index<cacheValueMatIndex>, std::get<nodeResultMatIndex>(result)),
                       key);
    } else {
        // Every result that is no matrix is read as a value; std::get throws if it holds neither.
        cache_->insert(
            CacheValue(std::in_place_index<cacheValueValueIndex>, std::get<nodeResultValueIndex>(result)), key);
    }
}

std::int32_t NodeOp::height() const { return getHeight(sizes_, order_); }
std::int32_t NodeOp::width() const { return getWidth(sizes_, order_); }

const OpArgument& NodeOp::tracedArgument(std::int32_t position) const {
    // A negative position wraps to a huge index and fails the bounds check like one past the end.
    const OpArgument& argument = args_.at(static_cast<std::size_t>(position));
    logTrace("index: {} has type {}", position, argumentIndex(argument));
    return argument;
}

QuarnTensor NodeOp::inputTensor(std::int32_t position) {
    // The map's operator[] adds an empty slot for a position never evaluated, and std::get then
    // throws on it. This is why the method is not const.
    return std::get<nodeResultValueIndex>(std::get<nodeInputSingleIndex>(inputs_[position])).toTensor();
}

std::vector<NodeResult> NodeOp::inputList(std::int32_t position) {
    return std::get<nodeInputListIndex>(inputs_[position]);
}

// Returns an owning pointer, so the node stays alive through a call chained onto the result.
std::shared_ptr<NodeOp> requireNode(std::shared_ptr<NodeOp> node) {
    if (!node) {
        failWith("input node is missing");
    }
    return node;
}

}  // namespace quarn
