/*
 * Pins down how evaluateGraph walks a graph of nodes: what runs, how often, where progress is
 * checked, and what remains after a cancel or an exception. The support nodes count their own
 * runs, and the captured log shows the decisions that leave no other trace. The cache tests build
 * separate graphs with equal arguments on one server, so that a result stored by one graph can be
 * found by another under the same node hash.
 */
#include <ATen/ATen.h>
#include <gtest/gtest.h>

#include "GraphTestSupport.h"
#include "support/LogCapture.h"
#include "graph/ArithmeticOps.h"
#include "graph/GeneratorOps.h"
#include "model/CacheServer.h"
#include "model/ModelServer.h"

namespace quarn {
namespace {

using graphtest::as;
using graphtest::CachedLeafOp;
using graphtest::CancelAt;
using graphtest::ConstantOp;
using graphtest::constantNode;
using graphtest::evaluate;
using quarn::testing::LogCapture;
using graphtest::ProbeOp;
using NodeList = std::vector<std::shared_ptr<NodeOp>>;

QuarnTensor twos() { return QuarnTensor(at::full({1, 1, 2, 2}, 2.0f), orderBchw, colorRaw); }

// Reads only the first element, which is enough because the tensors measured here are filled with
// a single number. A result that is not a value, such as a matrix, makes std::get throw.
double valueOf(const NodeResult& result) {
    return std::get<nodeResultValueIndex>(result).toTensor().tensor.flatten()[0].item<double>();
}

TEST(EvaluationTest, ANodeReachedAlongTwoPathsRunsOnce) {
    LogCapture log;
    const auto shared = constantNode(twos());
    const auto left = makeNode<AddOp>({shared, 1.0});
    const auto right = makeNode<MulOp>({shared, 3.0});
    const auto top = makeNode<AddOp>({left, right});
    // The shared 2 gives 2 + 1 = 3 on the left and 2 * 3 = 6 on the right, so the top is 3 + 6 =
    // 9.
    EXPECT_EQ(valueOf(evaluate(top)), 9.0);
    EXPECT_EQ(*as<ConstantOp>(shared).runs, 1);
    EXPECT_TRUE(log.has(spdlog::level::debug, "Constant has evaluated result "));

    // Evaluating the same graph again runs nothing.
    EXPECT_EQ(valueOf(evaluate(top)), 9.0);
    EXPECT_EQ(*as<ConstantOp>(shared).runs, 1);
}

TEST(EvaluationTest, InputsAreStoredUnderTheirArgumentPositions) {
    const auto node = constantNode(twos());
    // Argument 0 is a plain number, so position 0 gets no entry in the stored inputs and the nodes
    // keep positions 1 and 2. The empty list at 3 is still stored, as an empty list.
    const auto probe = makeNode<ProbeOp>({7, node, NodeList{node, node}, NodeList{}});
    evaluate(probe);
    const auto& seen = *as<ProbeOp>(probe).seen;
    EXPECT_EQ(seen.count(0), 0u);
    ASSERT_EQ(seen.at(1).index(), nodeInputSingleIndex);
    ASSERT_EQ(seen.at(2).index(), nodeInputListIndex);
    const auto& list = std::get<nodeInputListIndex>(seen.at(2));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(valueOf(list[1]), 2.0);
    // The node listed twice ran once.
    EXPECT_EQ(*as<ConstantOp>(node).runs, 1);
    ASSERT_EQ(seen.at(3).index(), nodeInputListIndex);
    EXPECT_TRUE(std::get<nodeInputListIndex>(seen.at(3)).empty());
}

TEST(EvaluationTest, LabelsGrowFromThePipelinesStartingPath) {
    LogCapture log;
    const auto top = makeNode<SinOp>({constantNode(twos())});
    // The walk starts from a path of one space, and each node adds " -> " and its name on the way
    // down, which is why "run " is followed by three spaces in all before the first arrow.
    evaluate(top);
    EXPECT_TRUE(log.has(spdlog::level::debug, "\n "));
    EXPECT_TRUE(log.has(spdlog::level::debug, "\n  -> Sin"));
    EXPECT_TRUE(log.has(spdlog::level::debug, "run   -> Sin"));
    EXPECT_TRUE(log.has(spdlog::level::debug, "run   -> Sin -> Constant"));
    EXPECT_TRUE(log.has(spdlog::level::info, "op Sin is not cached"));
}

TEST(EvaluationTest, TheProgressIsAskedOnEveryVisitAndAroundEveryRun) {
    const auto leaf = constantNode(twos());
    const auto top = makeNode<AddOp>({leaf, leaf});
    CancelAt never(0);
    evaluate(top, &never);
    // top: entry, before and after its run; leaf: the same on its first visit, entry on its second.
    EXPECT_EQ(never.checks, 7);
}

TEST(EvaluationTest, ACancelEndsEvaluationAsItsOwnType) {
    const auto leaf = constantNode(twos());
    const auto top = makeNode<SinOp>({leaf});
    // Checks in order: top entry 1, leaf entry 2, before leaf run 3, after leaf run 4, before top run 5.
    CancelAt cancelBeforeTop(5);
    EXPECT_THROW(evaluate(top, &cancelBeforeTop), PFInterruptCancelException);
    EXPECT_EQ(*as<ConstantOp>(leaf).runs, 1);

    // The leaf that finished stays evaluated; the top node was not, and runs now.
    CancelAt never(0);
    evaluate(top, &never);
    EXPECT_EQ(*as<ConstantOp>(leaf).runs, 1);
}

TEST(EvaluationTest, ACancelRightAfterARunDiscardsThatResult) {
    auto server = std::make_shared<ModelServer>(std::make_shared<CacheServer>());
    const auto leaf = makeNode<CachedLeafOp>({4, server});
    // This leaf has no input nodes, so its checks are entry 1, before the run 2 and after the run
    // 3. The third throws when run() has already counted but its result has not yet been stored.
    CancelAt cancelAfterRun(3);
    EXPECT_THROW(evaluate(leaf, &cancelAfterRun), PFInterruptCancelException);
    EXPECT_EQ(*as<CachedLeafOp>(leaf).runs, 1);
    EXPECT_EQ(leaf->lookupCache(leaf->hash()), nullptr);  // nothing cached
    evaluate(leaf);
    EXPECT_EQ(*as<CachedLeafOp>(leaf).runs, 2);  // not marked evaluated
}

TEST(EvaluationTest, WithoutAProgressCallbackEvaluationRunsToTheEnd) {
    const auto leaf = constantNode(twos());
    const auto top = makeNode<MulOp>({makeNode<AddOp>({leaf, 1.0f}), leaf});
    // Calls evaluateGraph directly with a null progress pointer; the value is (2 + 1) * 2 = 6.
    EXPECT_EQ(valueOf(top->evaluateGraph(nullptr, " ")), 6.0);
}

// EXPECT_THROW matches by type, so an exception wrapped or replaced on its way up through the Sin
// node would fail the test.
class Boom : public std::exception {};
class ThrowingOp : public NodeOp {
public:
    using NodeOp::NodeOp;
    std::string name() const override { return "Throwing"; }
    NodeResult run() override { throw Boom(); }
};

TEST(EvaluationTest, ExceptionsPassThroughUntouched) {
    const auto leaf = constantNode(twos());
    const auto top = makeNode<SinOp>({makeNode<ThrowingOp>({leaf})});
    EXPECT_THROW(evaluate(top), Boom);
    // Inputs are evaluated before the node that uses them, so the constant has run by the time its
    // consumer throws.
    EXPECT_EQ(*as<ConstantOp>(leaf).runs, 1);

    LogCapture log;
    const auto base = makeNode<graphtest::NoRunOp>({});
    EXPECT_THROW(evaluate(base), std::exception);
    EXPECT_TRUE(log.has(spdlog::level::err, "run should never be called, called on base object"));
}

// GoogleTest makes a new fixture for each test, so every test starts with an empty cache. `cache`
// is read from `server`, which therefore has to be declared first: members are initialised in
// declaration order.
class CacheLinkTest : public ::testing::Test {
protected:
    std::shared_ptr<ModelServer> server = std::make_shared<ModelServer>(std::make_shared<CacheServer>());
    std::shared_ptr<CacheServer> cache = server->cacheServer();
};

TEST_F(CacheLinkTest, ASecondGraphIsServedFromTheCacheWithoutItsSubGraph) {
    // A cached node with an input below it: the input must not be visited on a hit.
    const auto first = makeNode<CachedLeafOp>({5, server, constantNode(twos())});
    EXPECT_EQ(valueOf(evaluate(first)), 5.0);
    EXPECT_EQ(*as<CachedLeafOp>(first).runs, 1);

    LogCapture log;
    const auto input = constantNode(twos());
    // Equal to the first node in every argument, including a constant with the same id, sizes and
    // order, so both have the same hash although no node object is shared.
    const auto second = makeNode<CachedLeafOp>({5, server, input});
    CancelAt never(0);
    EXPECT_EQ(valueOf(evaluate(second, &never)), 5.0);
    EXPECT_EQ(*as<CachedLeafOp>(second).runs, 0);
    EXPECT_EQ(*as<ConstantOp>(input).runs, 0);
    // A hit returns after the entry check; the two checks around a run, and those of the input, do
    // not happen.
    EXPECT_EQ(never.checks, 1);
    EXPECT_TRUE(log.has(spdlog::level::info, "op CachedLeaf is cached"));

    // Not marked evaluated: the next visit asks the cache again.
    log.clear();
    evaluate(second);
    EXPECT_EQ(log.count(spdlog::level::info, "op CachedLeaf is cached"), 1u);
}

TEST_F(CacheLinkTest, OnlyNodesWithALinkConsultTheCache) {
    const auto plain = constantNode(twos());
    // The entry sits under this node's own hash, so a lookup would find it. ConstantOp sets no
    // cache link, hence the null result and the real run.
    cache->insert(CacheValue(QuarnIValue(twos())), plain->hash());
    EXPECT_EQ(plain->cachedResult(), nullptr);
    evaluate(plain);
    EXPECT_EQ(*as<ConstantOp>(plain).runs, 1);
}

TEST_F(CacheLinkTest, AModelRunListUnderANodeHashIsRefused) {
    LogCapture log;
    const auto leaf = makeNode<CachedLeafOp>({6, server});
    // A model run caches the list of all its outputs, while a node's entry holds one result.
    // Finding a list here ends in an exception, not in a fresh run of the leaf.
    cache->insert(CacheValue(std::vector<QuarnIValue>{QuarnIValue(twos())}), leaf->hash());
    EXPECT_THROW(evaluate(leaf), std::exception);
    EXPECT_TRUE(log.has(spdlog::level::err, "can't convert to graph eval"));
}

TEST_F(CacheLinkTest, AMatrixResultIsStoredAndReadBackAsAMatrix) {
    const auto leaf = makeNode<CachedLeafOp>({7, server});
    // Stored by hand because this leaf's own run yields a tensor. The identity matrix has 1 at (1,
    // 1), so the content is checked along with the kind.
    leaf->storeResult(NodeResult(cv::Mat::eye(2, 2, CV_32F)), leaf->hash());
    const auto found = leaf->cachedResult();
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->index(), nodeResultMatIndex);
    EXPECT_EQ(std::get<nodeResultMatIndex>(*found).at<float>(1, 1), 1.0f);
}

}  // namespace
}  // namespace quarn
