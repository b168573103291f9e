/*
 * Builds the nodes, the probe server and the comparisons that the graph tests share. The run
 * counters are held by shared pointers, and the node constructors store the argument list before
 * reading single arguments from it with getArg.
 */
#include "GraphTestSupport.h"

#include "graph/GeneratorOps.h"
#include "model/CacheServer.h"
#include "model/ModelDefinition.h"
#include "model/ModelServer.h"
#include "platform/os/TextEncoding.h"

namespace quarn::graphtest {

ConstantOp::ConstantOp(std::vector<OpArgument> args) {
    args_ = std::move(args);
    sizes_ = getArg<argInt64List>(1);
    order_ = getArg<argOrder>(2);
}

NodeResult ConstantOp::run() {
    ++*runs;
    return NodeResult(value);
}

NodeResult ProbeOp::run() {
    ++*runs;
    *seen = inputs_;
    // Positions come in ascending order, so the input returned is the single one with the lowest
    // argument index; lists are passed over.
    for (const auto& [position, input] : inputs_)
        if (input.index() == nodeInputSingleIndex) return std::get<nodeInputSingleIndex>(input);
    return NodeResult();
}

CachedLeafOp::CachedLeafOp(std::vector<OpArgument> args) {
    args_ = std::move(args);
    sizes_ = {1};
    order_ = orderC;
    // This link makes evaluation consult the cache for the node. The server argument is
    // dereferenced here, so it must not be null.
    cache_ = getArg<argModelServer>(1)->cacheServer();
}

NodeResult CachedLeafOp::run() {
    ++*runs;
    return NodeResult(full(static_cast<double>(getArg<argInt>(0)), deviceCpu));
}

std::shared_ptr<NodeOp> constantNode(QuarnTensor value, std::int32_t id) {
    auto node = makeNode<ConstantOp>({id, value.tensor.sizes().vec(), value.order});
    // The tensor is not among the arguments, so it plays no part in the node's hash: constants of
    // equal sizes and order but different values need different ids.
    as<ConstantOp>(node).value = std::move(value);
    return node;
}

std::shared_ptr<NodeOp> randNode(std::vector<std::int64_t> sizes, std::int32_t seed) {
    return makeNode<RandOp>({std::move(sizes), orderBchw, deviceCpu, typeFp32, colorRgb, seed});
}

std::shared_ptr<ModelServer> probeServer() {
    auto server = std::make_shared<ModelServer>(std::make_shared<CacheServer>());
    for (const char* name : {"probe", "probe two"}) {
        server->registerModel(std::make_shared<QuarnModel::ModelDefinitionFromFile>(
            os::wideFromNarrow(GRAPH_FIXTURE_DIR), GRAPH_PROBE_MODEL_FILE, name, false, false, "", 1, false,
            false, false, false));
    }
    return server;
}

NodeResult evaluate(const std::shared_ptr<NodeOp>& node, ProgressCallback* progress) {
    return node->evaluateGraph(progress, " ");
}

QuarnTensor evaluateTensor(const std::shared_ptr<NodeOp>& node) {
    return std::get<nodeResultValueIndex>(evaluate(node)).toTensor();
}

bool sameValues(const at::Tensor& a, const at::Tensor& b) {
    // nan_to_num turns NaN into 0, so [NaN] and [0] would pass the first comparison; comparing the
    // NaN masks tells them apart.
    return a.sizes() == b.sizes() && a.scalar_type() == b.scalar_type() && at::equal(a.nan_to_num(), b.nan_to_num()) &&
           at::equal(a.isnan(), b.isnan());
}

}  // namespace quarn::graphtest
