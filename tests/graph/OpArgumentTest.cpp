/*
 * Pins the alternatives of OpArgument to fixed indices and checks how getArg reads an argument
 * back by position. The reading tests share one FromTextOp with seven arguments at positions 0 to
 * 6, so inserting an argument there shifts the positions they expect. getArg writes a trace line
 * with the position and the kind held, then reads the value without converting it.
 */
#include <ATen/ATen.h>
#include <ATen/TensorIndexing.h>
#include <gtest/gtest.h>

#include <variant>

#include "GraphTestSupport.h"
#include "support/LogCapture.h"
#include "graph/GeneratorOps.h"
#include "graph/OpArgument.h"
#include "model/CacheServer.h"
#include "model/ModelServer.h"

namespace quarn {
namespace {

using quarn::testing::LogCapture;

TEST(OpArgumentTest, BuildersReachTheirFixedAlternatives) {
    auto node = graphtest::randNode({1, 3, 2, 2}, 1);
    auto server = std::make_shared<ModelServer>(std::make_shared<CacheServer>());
    // The indices show up in trace lines such as "hash for type 7", so moving an alternative
    // changes more than this table. Near types must stay apart: 0.5f lands in 6, 0.5 in 7 and true
    // in 8.
    const std::vector<std::pair<OpArgument, std::int32_t>> table = {
        {OpArgument(7), 0},
        {OpArgument(orderBchw), 1},
        {OpArgument(deviceCpu), 2},
        {OpArgument(typeFp32), 3},
        {OpArgument(colorRgb), 4},
        {OpArgument(node), 5},
        {OpArgument(0.5f), 6},
        {OpArgument(0.5), 7},
        {OpArgument(true), 8},
        {OpArgument(std::vector<std::int64_t>{1, 2}), 10},
        {OpArgument(std::array<double, 3>{1, 2, 3}), 11},
        {OpArgument(TensorIndexList({at::indexing::Slice()})), 12},
        {OpArgument(interpBicubic), 14},
        {OpArgument(std::vector<std::shared_ptr<NodeOp>>{node}), 15},
        {OpArgument(at::ones({1})), 17},
        {OpArgument(InferenceOptions{}), 19},
        {OpArgument(RunFlags{}), 20},
        {modelNameArgument("m"), 21},
        {OpArgument(server), 22},
        {textArgument("t"), 24},
        {reservedArgument(), 27},
    };
    for (const auto& [argument, index] : table) EXPECT_EQ(argumentIndex(argument), index);
}

class GetArgTest : public ::testing::Test {
protected:
    // FromTextOp reads nothing when it is made, so any argument list will do.
    std::shared_ptr<NodeOp> node = makeNode<FromTextOp>({textArgument("t"), 1.5f, orderBhwc, std::vector<std::int64_t>{4, 5},
                                                         9, modelNameArgument("probe"), graphtest::probeServer()});
};

TEST_F(GetArgTest, ReadsTheHeldValueAndTracesItsKind) {
    LogCapture log;
    EXPECT_EQ(node->getArg<argFloat>(1), 1.5f);
    EXPECT_TRUE(log.has(spdlog::level::trace, "index: 1 has type 6"));
    EXPECT_EQ(node->getArg<argText>(0), "t");
    EXPECT_EQ(node->getArg<argModelName>(5), "probe");
}

TEST_F(GetArgTest, WrongKindFailsWithoutConversionAfterTheTraceLine) {
    LogCapture log;
    EXPECT_THROW(node->getArg<argDouble>(1), std::bad_variant_access);   // a float is no double
    EXPECT_THROW(node->getArg<argInt>(2), std::bad_variant_access);      // an order is no integer
    EXPECT_THROW(node->getArg<argOrder>(4), std::bad_variant_access);    // nor the reverse
    EXPECT_THROW(node->getArg<argText>(5), std::bad_variant_access);     // a model name is no text
    // The line names the kind that is held, 1 for an order, and not the kind that was asked for.
    EXPECT_TRUE(log.has(spdlog::level::trace, "index: 2 has type 1"));
}

TEST_F(GetArgTest, PositionOutsideTheListFailsBeforeAnyTraceLine) {
    // The fixture made its node before this capture began, so construction lines cannot appear in
    // it.
    LogCapture log;
    // Position 6 is the last one, so 7 is the first outside. A position of -1 does not count from
    // the end.
    EXPECT_THROW(node->getArg<argInt>(7), std::out_of_range);
    EXPECT_THROW(node->getArg<argInt>(-1), std::out_of_range);
    EXPECT_TRUE(log.lines(spdlog::level::trace).empty());
}

TEST_F(GetArgTest, AListIsAnIndependentCopy) {
    auto sizes = node->getArg<argInt64List>(3);
    // The node's hash was computed from {4, 5} when it was made, so a write that reached the node
    // would leave the two in disagreement.
    sizes[0] = 99;
    EXPECT_EQ(node->getArg<argInt64List>(3), (std::vector<std::int64_t>{4, 5}));
}

}  // namespace
}  // namespace quarn
