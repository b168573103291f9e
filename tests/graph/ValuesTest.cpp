/*
 * Checks how the graph's values and operation arguments are held and read back. The tests build a
 * value, look at the index of the variant alternative it landed in, and read it out again,
 * expecting std::bad_variant_access when another kind is asked for. Later tests read arguments
 * through a node's getArg, where the log shows how far a failing read got. The index numbers are
 * written out literally, so reordering a variant's alternatives makes these tests fail.
 */
#include <ATen/ATen.h>
#include <ATen/TensorIndexing.h>
#include <gtest/gtest.h>

#include <variant>

#include "GraphTestSupport.h"
#include "support/LogCapture.h"
#include "graph/GeneratorOps.h"
#include "graph/OpArgument.h"
#include "graph/QuarnIValue.h"
#include "model/CacheServer.h"
#include "model/ModelServer.h"

namespace quarn {
namespace {

using quarn::testing::LogCapture;

// Each call allocates a new tensor holding 0 to 3, so two results never share storage and the
// identity checks below can tell them apart.
QuarnTensor smallTensor() { return QuarnTensor(at::arange(4, at::kFloat).view({1, 1, 2, 2}), orderBchw, colorRaw); }

TEST(QuarnIValueTest, DefaultHoldsNoneAndRefusesToBeATensor) {
    const QuarnIValue value;
    EXPECT_EQ(value.index(), 1);
    EXPECT_TRUE(value.libTorchValue().isNone());
    EXPECT_THROW(value.toTensor(), std::bad_variant_access);
    EXPECT_THROW(value.list(), std::bad_variant_access);
}

TEST(QuarnIValueTest, TextIsCopiedIntoALibTorchString) {
    std::string text = "a prompt";
    const QuarnIValue value(text);
    // Changing the source string after construction would show through if the value only referred
    // to it.
    text[0] = 'X';
    ASSERT_EQ(value.index(), 1);
    ASSERT_TRUE(value.libTorchValue().isString());
    EXPECT_EQ(value.libTorchValue().toStringRef(), "a prompt");
}

TEST(QuarnIValueTest, ConstructorsPickTheirAlternatives) {
    EXPECT_EQ(QuarnIValue(smallTensor()).index(), 0);
    EXPECT_EQ(QuarnIValue(std::uint32_t{1}).index(), 2);
    EXPECT_EQ(QuarnIValue(std::vector<QuarnIValue>{QuarnIValue(), QuarnIValue("x")}).list().size(), 2u);
    EXPECT_EQ(QuarnIValue(std::vector<QuarnTensor>{smallTensor()}).index(), 4);
    EXPECT_EQ(QuarnIValue::fromLibTorch(c10::IValue(2.5)).libTorchValue().toDouble(), 2.5);
}

TEST(QuarnIValueTest, AssigningATensorReplacesAListAndKeepsEveryLabel) {
    QuarnIValue value(std::vector<QuarnIValue>{QuarnIValue("a")});
    // Dtype, order and colour are all moved away from what smallTensor() gives, so a label lost in
    // the assignment cannot go unnoticed.
    QuarnTensor tensor = smallTensor().toDtype(typeFp16);
    tensor.order = orderBhwc;
    tensor.colorFormat = colorBgr;
    value = tensor;
    ASSERT_EQ(value.index(), 0);
    const QuarnTensor back = value.toTensor();
    EXPECT_EQ(back.order, orderBhwc);
    EXPECT_EQ(back.device, deviceCpu);
    EXPECT_EQ(back.dtype, typeFp16);
    EXPECT_EQ(back.colorFormat, colorBgr);
    // is_same compares the identity of the tensor, not its numbers, so a clone with equal contents
    // would fail here.
    EXPECT_TRUE(back.tensor.is_same(tensor.tensor));

    // Onto a tensor: replaced in place, labels included.
    QuarnTensor other = smallTensor();
    value = other;
    EXPECT_TRUE(value.toTensor().tensor.is_same(other.tensor));
    // Order and colour differ from the Bhwc and Bgr of the first assignment, so labels left over
    // from it would be caught.
    EXPECT_EQ(value.toTensor().order, orderBchw);
    EXPECT_EQ(value.toTensor().colorFormat, colorRaw);
}

TEST(NodeResultTest, ACopySharesTheTensorStorage) {
    const NodeResult first(smallTensor());
    const NodeResult second = first;  // NOLINT(performance-unnecessary-copy-initialization)
    ASSERT_EQ(second.index(), nodeResultValueIndex);
    // Equal data pointers mean that a write through one copy's tensor is visible through the
    // other.
    const auto a = std::get<nodeResultValueIndex>(first).toTensor();
    const auto b = std::get<nodeResultValueIndex>(second).toTensor();
    EXPECT_EQ(a.tensor.data_ptr(), b.tensor.data_ptr());
    EXPECT_EQ(NodeResult().index(), nodeResultValueIndex);
    EXPECT_EQ(NodeInput().index(), nodeInputSingleIndex);
}

TEST(UnwrapResultsTest, KeepsTheOrderAndRefusesAMatrixAnywhere) {
    EXPECT_TRUE(unwrapResults({}).empty());

    const auto values = unwrapResults({NodeResult(QuarnIValue("a")), NodeResult(smallTensor())});
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].libTorchValue().toStringRef(), "a");
    EXPECT_EQ(values[1].index(), 0);

    // The matrix always comes last; in the first round a good tensor precedes it, so checking only
    // the first result would not be enough to throw.
    for (const auto& first : {NodeResult(smallTensor()), NodeResult(cv::Mat::zeros(2, 2, CV_8U))}) {
        EXPECT_THROW(unwrapResults({first, NodeResult(cv::Mat::ones(2, 2, CV_8U))}), std::bad_variant_access);
    }
}

TEST(OpArgumentTest, BuildersReachTheirFixedAlternatives) {
    auto node = graphtest::randNode({1, 3, 2, 2}, 1);
    auto server = std::make_shared<ModelServer>(std::make_shared<CacheServer>());
    // Each row pairs an argument with its expected index. Neighbouring C++ types must stay apart:
    // 0.5f gives 6, 0.5 gives 7, true gives 8 and a plain 7 gives 0. Text and model names both
    // start as strings, so they go through named builders to reach 24 and 21.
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

// Holds seven arguments at positions 0 to 6: text, float, order, integer list, integer, model name
// and server. The tests address them by these positions, so inserting one means renumbering the
// reads.
class GetArgTest : public ::testing::Test {
protected:
    // FromTextOp reads nothing when it is made, so any argument list will do.
    std::shared_ptr<NodeOp> node = makeNode<FromTextOp>({textArgument("t"), 1.5f, orderBhwc, std::vector<std::int64_t>{4, 5},
                                                         9, modelNameArgument("probe"), graphtest::probeServer()});
};

TEST_F(GetArgTest, ReadsTheHeldValueAndTracesItsKind) {
    LogCapture log;
    EXPECT_EQ(node->getArg<argFloat>(1), 1.5f);
    // The line names the position and then the alternative: argument 1 is a float, which is index
    // 6 in the table above.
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
    // This read threw, yet its line is there: the kind is traced before the value is fetched. An
    // order is alternative 1.
    EXPECT_TRUE(log.has(spdlog::level::trace, "index: 2 has type 1"));
}

TEST_F(GetArgTest, PositionOutsideTheListFailsBeforeAnyTraceLine) {
    LogCapture log;
    // With seven arguments, 7 is the first position past the end.
    EXPECT_THROW(node->getArg<argInt>(7), std::out_of_range);
    EXPECT_THROW(node->getArg<argInt>(-1), std::out_of_range);
    // An empty trace shows that the position is checked before the argument's kind is looked up.
    EXPECT_TRUE(log.lines(spdlog::level::trace).empty());
}

TEST_F(GetArgTest, AListIsAnIndependentCopy) {
    auto sizes = node->getArg<argInt64List>(3);
    sizes[0] = 99;
    EXPECT_EQ(node->getArg<argInt64List>(3), (std::vector<std::int64_t>{4, 5}));
}

}  // namespace
}  // namespace quarn
