/*
 * Checks how inference nodes share, cache and name runs of a model, and which argument lists they
 * refuse. Two cache levels are at work: a node's own result under its hash, and the full output
 * list of a model run under the model run key. The probe's last output counts its runs, so reading
 * it through another node shows whether a run was shared or repeated.
 */
#include <ATen/ATen.h>
#include <gtest/gtest.h>

#include "GraphTestSupport.h"
#include "support/LogCapture.h"
#include "graph/ArithmeticOps.h"
#include "graph/InferenceOp.h"
#include "model/CacheServer.h"
#include "model/ModelServer.h"

namespace quarn {
namespace {

using graphtest::as;
using graphtest::ConstantOp;
using graphtest::constantNode;
using graphtest::evaluate;
using graphtest::evaluateTensor;
using quarn::testing::LogCapture;
using NodeList = std::vector<std::shared_ptr<NodeOp>>;

// The probe model: forward(a, b) = (a + b, a * 2, runs so far); encode(a, b) = (a - b, runs).
class InferenceOpTest : public ::testing::Test {
protected:
    // Made anew for each test, so the cache is empty and the probe's run count starts from zero.
    std::shared_ptr<ModelServer> server = graphtest::probeServer();
    // With a = 3 and b = 1 the sum is 4, the double 6 and the difference 2, so a wrong output or
    // method shows in the values.
    std::shared_ptr<NodeOp> a = constantNode(QuarnTensor(at::full({1, 3, 4, 4}, 3.0f), orderBchw, colorRgb), 1);
    std::shared_ptr<NodeOp> b = constantNode(QuarnTensor(at::full({1, 3, 4, 4}, 1.0f), orderBchw, colorRgb), 2);

    static InferenceOptions options(DataOrder order = orderBchw) {
        InferenceOptions o;
        o.outputOrder = order;
        o.outputColor = colorRgb;
        return o;
    }

    // An empty input list stands for {a, b}. A test that wants a node without inputs has to
    // overwrite slot 1 afterwards.
    std::vector<OpArgument> args(std::int32_t output, NodeList inputs = {}, InferenceOptions o = options()) {
        if (inputs.empty()) inputs = {a, b};
        return {modelNameArgument("probe"), inputs, RunFlags{}, o, reservedArgument(), server, output};
    }
    std::shared_ptr<NodeOp> inference(std::int32_t output, NodeList inputs = {}) {
        return makeNode<InferenceOp>(args(output, std::move(inputs)));
    }
    // The ten-argument form: sizes and order must come before the method name, since the slots are
    // read by position.
    std::shared_ptr<NodeOp> withMethod(std::string method, std::int32_t output) {
        auto list = args(output);
        list.push_back(std::vector<std::int64_t>{1, 3, 4, 4});
        list.push_back(orderBchw);
        list.push_back(textArgument(std::move(method)));
        return makeNode<InferenceOp>(std::move(list));
    }
    // The probe's count of its own runs, read through a node on its last output.
    static float runs(const std::shared_ptr<NodeOp>& node) { return evaluateTensor(node).tensor.item<float>(); }
};

TEST_F(InferenceOpTest, NodesOnDifferentOutputsOfOneRunShareIt) {
    const auto sum = inference(0);
    const auto doubled = inference(1);
    const auto count = inference(2);
    const auto both = makeNode<AddOp>({sum, doubled});
    const QuarnTensor result = evaluateTensor(both);
    // a + b = 4 from output 0 plus a * 2 = 6 from output 1 gives 10.
    EXPECT_TRUE(at::allclose(result.tensor, at::full({1, 3, 4, 4}, 4.0f + 6.0f)));
    EXPECT_EQ(result.order, orderBchw);
    EXPECT_EQ(result.colorFormat, colorRgb);
    // This node is evaluated last, yet reads 1: it takes its output from the list cached by the
    // run that served the other two.
    EXPECT_EQ(runs(count), 1.0f);
    EXPECT_EQ(*as<ConstantOp>(a).runs, 1);
}

TEST_F(InferenceOpTest, AGraphBuiltAgainIsServedFromTheCacheWithoutRunningAnything) {
    evaluate(inference(0));
    LogCapture log;
    // New objects with the ids, sizes and order of a and b, so the rebuilt inference node hashes
    // like the first one.
    const auto freshA = constantNode(QuarnTensor(at::full({1, 3, 4, 4}, 3.0f), orderBchw, colorRgb), 1);
    const auto freshB = constantNode(QuarnTensor(at::full({1, 3, 4, 4}, 1.0f), orderBchw, colorRgb), 2);
    const auto again = inference(0, {freshA, freshB});
    EXPECT_TRUE(at::allclose(evaluateTensor(again).tensor, at::full({1, 3, 4, 4}, 4.0f)));
    EXPECT_TRUE(log.has(spdlog::level::info, "op Inference (probe) (0) is cached"));
    EXPECT_EQ(*as<ConstantOp>(freshA).runs, 0);
    // Output 2 has not been asked for before, so its node misses its own entry, but the model
    // run's list is there and the model does not run again.
    EXPECT_EQ(runs(inference(2)), 1.0f);
}

TEST_F(InferenceOpTest, TheModelRunKeyCountsMethodAndInputNodes) {
    // Only the ten-argument form folds the method in: naming "forward" is another run.
    const auto plain = makeNode<InferenceOp>(args(0));
    // "forward" is the method the plain form runs as well, so only the way it is written differs.
    // The keys still differ, and below the probe counts a second run.
    const auto named = withMethod("forward", 0);
    EXPECT_NE(as<InferenceOp>(plain).modelRunKey(), as<InferenceOp>(named).modelRunKey());
    EXPECT_EQ(runs(inference(2)), 1.0f);
    EXPECT_EQ(runs(withMethod("forward", 2)), 2.0f);

    // The same values through other input nodes: another key.
    const auto c = constantNode(QuarnTensor(at::full({1, 3, 4, 4}, 3.0f), orderBchw, colorRgb), 3);
    // The key follows the identity of the input nodes, not their tensor data: c holds the same 3s
    // as a but has id 3.
    EXPECT_NE(as<InferenceOp>(inference(0, {c, b})).modelRunKey(), as<InferenceOp>(plain).modelRunKey());
    // The output index is not part of it.
    EXPECT_EQ(as<InferenceOp>(inference(1)).modelRunKey(), as<InferenceOp>(plain).modelRunKey());
}

TEST_F(InferenceOpTest, ANamedMethodRunsThatMethod) {
    const auto node = withMethod("encode", 0);
    EXPECT_EQ(node->sizes(), (std::vector<std::int64_t>{1, 3, 4, 4}));
    // encode's first output is a - b = 3 - 1 = 2, where forward would have given 4.
    EXPECT_TRUE(at::allclose(evaluateTensor(node).tensor, at::full({1, 3, 4, 4}, 2.0f)));
}

TEST_F(InferenceOpTest, AnOutputIndexPastTheEndFailsAfterTheRunWasCached) {
    EXPECT_THROW(evaluate(inference(3)), std::out_of_range);
    EXPECT_THROW(evaluate(inference(-1)), std::out_of_range);
    // The index is applied only after the run's list has been stored. Both failed evaluations and
    // this one therefore rest on a single run, and the count stays 1.
    EXPECT_EQ(runs(inference(2)), 1.0f);
}

TEST_F(InferenceOpTest, NamesCarryModelMethodAndOutput) {
    EXPECT_EQ(inference(1)->name(), "Inference (probe) (1)");
    EXPECT_EQ(withMethod("encode", 0)->name(), "Inference (probe) (encode) (0)");
    // Making and naming a node does not check the output index; a bad one fails only at
    // evaluation.
    EXPECT_EQ(inference(-2)->name(), "Inference (probe) (-2)");
}

TEST_F(InferenceOpTest, SevenArgumentsTakeSizesFromTheFirstInputAndOrderFromTheOptions) {
    const auto bchw = inference(0);
    EXPECT_EQ(bchw->sizes(), (std::vector<std::int64_t>{1, 3, 4, 4}));
    EXPECT_EQ(bchw->order(), orderBchw);
    EXPECT_EQ(bchw->device(), deviceCpu);

    const auto wide = constantNode(QuarnTensor(at::zeros({2, 1, 6, 5}), orderBchw, colorRaw), 4);
    const auto bhw = makeNode<InferenceOp>(args(0, {wide}, options(orderBhw)));
    // Going from bchw to bhw drops the channel entry: {2, 1, 6, 5} becomes {2, 6, 5}.
    EXPECT_EQ(bhw->sizes(), (std::vector<std::int64_t>{2, 6, 5}));
    EXPECT_EQ(bhw->order(), orderBhw);

    LogCapture log;
    // The empty braces mean the usual a and b here. Their four sizes cannot be turned into hwc,
    // which has no batch axis, so making the node already fails.
    EXPECT_THROW(makeNode<InferenceOp>(args(0, {}, options(orderHwc))), std::exception);
    EXPECT_TRUE(log.has(spdlog::level::err, "expected order 4"));
    EXPECT_TRUE(log.has(spdlog::level::err, "cant set sizes"));
}

TEST_F(InferenceOpTest, MalformedNodesAreRefusedWhenMade) {
    LogCapture log;
    // Eight arguments would leave the order unset.
    auto eight = args(0);
    eight.push_back(std::vector<std::int64_t>{1, 3, 4, 4});
    EXPECT_THROW(makeNode<InferenceOp>(std::move(eight)), std::exception);
    EXPECT_TRUE(log.has(spdlog::level::err, "inference takes 7, 9 or 10 arguments, not 8"));
    // Seven arguments without any input have nothing to size the output by.
    auto empty = args(0);
    // Set directly in the list, because args() would replace an empty one with a and b.
    empty[1] = NodeList{};
    EXPECT_THROW(makeNode<InferenceOp>(std::move(empty)), std::exception);
    EXPECT_TRUE(log.has(spdlog::level::err, "inference without input cannot size its output"));
    // An unknown model fails already when the factory hashes the node.
    auto unknown = args(0);
    unknown[0] = modelNameArgument("nobody");
    EXPECT_THROW(makeNode<InferenceOp>(std::move(unknown)), std::exception);
    EXPECT_TRUE(log.has(spdlog::level::err, "model not found for hash"));
    // A single input where the list belongs.
    auto single = args(0);
    // A single node and a list of nodes are different alternatives of the argument variant, so
    // reading slot 1 as a list throws std::bad_variant_access.
    single[1] = a;
    EXPECT_THROW(makeNode<InferenceOp>(std::move(single)), std::bad_variant_access);
}

}  // namespace
}  // namespace quarn
