#pragma once
#include <ATen/core/Tensor.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "common/NodeHash.h"
#include "graph/OpArgument.h"
#include "values/NodeResult.h"
#include "tensor/TensorEnums.h"

namespace quarn {

class CacheServer;
class ModelServer;
class ProgressCallback;
struct EvaluationPath;

// Base of every node of an operation graph. A node holds its arguments, the description of its
// output (fixed when it is made), the evaluated values of its inputs, its result once it has
// run, its identity (computed once) and, for model-running nodes only, a link to the result
// cache. Nodes are made by makeNode and shared: consumers hold their inputs through their
// arguments, so a graph lives as long as its output node is held.
class NodeOp {
public:
    // Infers nothing: for classes that set their output description themselves.
    NodeOp();
    // Copies the arguments and takes sizes, order and device from the first input node.
    explicit NodeOp(std::vector<OpArgument> args);
    // Carries the whole state over; nothing is recomputed.
    NodeOp(NodeOp&& other) noexcept;
    NodeOp(const NodeOp&) = delete;
    NodeOp& operator=(const NodeOp&) = delete;
    NodeOp& operator=(NodeOp&&) = delete;
    virtual ~NodeOp();

    // The node's identity: its name and its arguments (input nodes by their own hashes),
    // computed on the first call and kept.
    virtual NodeHash hash();
    virtual std::string name() const;
    // Reads the parameters from the arguments and the evaluated inputs by argument position.
    virtual NodeResult run();
    // Null without a cache link; otherwise the cache entry under hash(), if any.
    virtual std::shared_ptr<NodeResult> cachedResult();
    // Construction steps; the base bodies copy the first input node's description.
    virtual void inferSizes();
    virtual void inferOrder();
    virtual void inferDevice();
    virtual void validate();

    std::shared_ptr<NodeOp> firstInput() const;
    std::shared_ptr<ModelServer> modelServerArg() const;
    std::shared_ptr<NodeResult> lookupCache(const NodeHash& key);
    void storeResult(NodeResult result, const NodeHash& key);

    DeviceType device() const { return device_; }
    DataOrder order() const { return order_; }
    std::vector<std::int64_t> sizes() const { return sizes_; }
    std::int32_t height() const;
    std::int32_t width() const;

    // A copy of the value of alternative Kind at `position` of the arguments: std::out_of_range
    // past the end, std::bad_variant_access for another alternative (no conversion).
    template <std::size_t Kind>
    std::variant_alternative_t<Kind, OpArgument> getArg(std::int32_t position) const {
        static_assert(hasArgumentGetter(Kind), "no node reads this kind of argument");
        return std::get<Kind>(tracedArgument(position));
    }

    // Evaluates the inputs depth first, runs the node once and keeps its result; nodes with a
    // cache link are answered from and stored to the result cache. progress may be null.
    // Exceptions, a cancel included, pass through untouched.
    NodeResult evaluateGraph(ProgressCallback* progress, std::string path);

    // A part of its consumer's output that this node may write its result into when it runs,
    // offered by a consumer that holds the node alone and copies its result into that part:
    // nothing else can see the result then. Taken only by a node that has not run and has no
    // cache link, and dropped once it has run; a node whose result turns out to have other
    // sizes or another type ignores it.
    void offerDestination(at::Tensor part);

protected:
    // Called before the inputs are evaluated: a consumer that copies its inputs into one output
    // may offer them their parts of it (offerDestination).
    virtual void offerDestinations();

    // The argument at `position`, bounds-checked, after its trace line.
    const OpArgument& tracedArgument(std::int32_t position) const;
    // The tensor of the evaluated input at `position`: std::bad_variant_access when it is
    // missing, a list, a matrix or no tensor.
    QuarnTensor inputTensor(std::int32_t position);
    // The results of the evaluated input list at `position`: std::bad_variant_access when the
    // slot holds a single result.
    std::vector<NodeResult> inputList(std::int32_t position);

    std::vector<OpArgument> args_;
    std::map<std::int32_t, NodeInput> inputs_;
    std::vector<std::int64_t> sizes_;
    DataOrder order_ = orderNonInit;
    bool evaluated_ = false;
    NodeResult result_;
    bool hashValid_ = false;
    NodeHash hash_;
    DeviceType device_ = deviceCpu;
    std::shared_ptr<CacheServer> cache_;
    // What offerDestination left for the next run; undefined when nothing was offered.
    at::Tensor destination_;

private:
    friend void finishNode(NodeOp& node);
    // evaluateGraph below the output node; `received` is the path of the caller.
    NodeResult evaluateVisit(ProgressCallback* progress, const EvaluationPath& received);
};

// Calls the progress callback when there is one; a cancel arrives as its exception.
void checkProgressIfSet(ProgressCallback* progress);

// The node itself; a null input reference fails after an err line instead of being followed.
std::shared_ptr<NodeOp> requireNode(std::shared_ptr<NodeOp> node);

}  // namespace quarn
