/*
 * Describes, identifies and runs a model call as a graph node. The constructor settles sizes,
 * order, device and cache link from the argument count; run() then hands the evaluated inputs to
 * the model server and picks one output. Two identities are in play: hash() stands for this node's
 * single output, modelRunKey() for the whole run.
 */
#include "graph/InferenceOp.h"

#include <utility>

#include "common/Failure.h"
#include "common/Logging.h"
#include "model/ModelServer.h"
#include "tensor/TensorDims.h"

namespace quarn {

InferenceOp::InferenceOp(std::vector<OpArgument> args) {
    args_ = std::move(args);
    switch (args_.size()) {
        case 7:
            if (getArg<argNodeList>(1).empty()) {
                failWith("inference without input cannot size its output");
            }
            // Needs the first input's description, hence the empty-list check before it.
            InferenceOp::inferSizes();
            order_ = getArg<argOptions>(3).outputOrder;
            break;
        case 9:
            sizes_ = getArg<argInt64List>(7);
            order_ = getArg<argOrder>(8);
            break;
        case 10:
            sizes_ = getArg<argInt64List>(7);
            order_ = getArg<argOrder>(8);
            method = getArg<argText>(9);
            break;
        default:
            // Any other count would leave the output order unset.
            failWith("inference takes 7, 9 or 10 arguments, not {}", args_.size());
    }
    device_ = getArg<argRunFlags>(2).device;
    const auto server = getArg<argModelServer>(5);
    if (!server) {
        failWith("no model server passed");
    }
    cache_ = server->cacheServer();
}

// Part of the node's hash, so the output index in the text gives outputs 0 and 1 of one run
// separate cache entries.
std::string InferenceOp::name() const {
    std::string text = "Inference (" + getArg<argModelName>(0) + ")";
    if (args_.size() == 10) text += " (" + getArg<argText>(9) + ")";
    text += " (" + std::to_string(getArg<argInt>(6)) + ")";
    return text;
}

// An input of batch 2, 3 channels, height 480 and width 640 gives {2, 3, 480, 640} for bchw and
// {2, 480, 640} for bhw. Any other output order fails; such a node has to bring its own sizes,
// with 9 or 10 arguments.
void InferenceOp::inferSizes() {
    const auto first = requireNode(getArg<argNodeList>(1).at(0));
    const std::vector<std::int64_t> inputSizes = first->sizes();
    const DataOrder inputOrder = first->order();
    const std::int64_t width = getWidth(inputSizes, inputOrder);
    const std::int64_t height = getHeight(inputSizes, inputOrder);
    const DataOrder outputOrder = getArg<argOptions>(3).outputOrder;
    if (outputOrder == orderBchw) {
        sizes_ = {batchSize(inputSizes, inputOrder), channelCount(inputSizes, inputOrder), height, width};
    } else if (outputOrder == orderBhw) {
        sizes_ = {batchSize(inputSizes, inputOrder), height, width};
    } else {
        logError("expected order {}", static_cast<std::int32_t>(outputOrder));
        failWith("cant set sizes");
    }
}

void InferenceOp::inferOrder() { order_ = getArg<argOptions>(3).outputOrder; }

NodeHash InferenceOp::modelRunKey() {
    HashState state;
    // Only a method given as argument 9 is hashed, so a node naming "forward" explicitly does not
    // share a run with one that leaves it out.
    if (args_.size() == 10) hashString(getArg<argText>(9), state);
    NodeHash model;
    modelServerArg()->modelHash(model, getArg<argModelName>(0));
    hashNodeHash(model, state);
    for (const auto& node : getArg<argNodeList>(1)) hashNodeHash(requireNode(node)->hash(), state);
    hashRunFlags(getArg<argRunFlags>(2), state);
    hashOptions(getArg<argOptions>(3), state);
    return NodeHash::of(state);
}

NodeResult InferenceOp::run() {
    const std::string modelName = getArg<argModelName>(0);
    std::vector<QuarnIValue> values = unwrapResults(inputList(1));
    const RunFlags flags = getArg<argRunFlags>(2);
    const InferenceOptions options = getArg<argOptions>(3);
    const auto server = modelServerArg();
    const std::int32_t outputIndex = getArg<argInt>(6);
    // Passed to the server in place of hash(), so that nodes differing only in output index ask
    // for the same run.
    const NodeHash key = modelRunKey();
    const bool store = cache_ != nullptr;
    std::vector<QuarnIValue> outputs;
    server->run(outputs, modelName, std::move(values), flags, options, key, method, store);
    // A negative index wraps past the end and fails the same bounds check.
    return NodeResult(outputs.at(static_cast<std::size_t>(outputIndex)));
}

}  // namespace quarn
