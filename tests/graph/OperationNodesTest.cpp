/*
 * Runs the operation nodes and compares their results with the tensor calls they wrap. A node
 * describes itself through sizes() and order() as soon as it is made, and computes when evaluate
 * or evaluateTensor is called, so the tests look at both stages. A description that cannot be
 * worked out throws from makeNode, while an operand of an unsupported kind throws when the node is
 * run. Inputs come from randNode with fixed seeds, from constantNode with written values or from
 * generator nodes, and the expected tensors are mostly computed from the same input nodes.
 */
#include <ATen/ATen.h>
#include <ATen/TensorIndexing.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <functional>

#include "GraphTestSupport.h"
#include "support/LogCapture.h"
#include "graph/ArithmeticOps.h"
#include "graph/GeneratorOps.h"
#include "graph/LayoutOps.h"

namespace quarn {
namespace {

using namespace at::indexing;
using graphtest::evaluate;
using graphtest::evaluateTensor;
using quarn::testing::LogCapture;
using graphtest::randNode;
using graphtest::sameValues;
using Sizes = std::vector<std::int64_t>;

// Compares the labels along with the values, because a node can compute the right numbers and
// still lose the order or the color format. The EXPECT checks let one call report all mismatches.
void expectSameTensor(const QuarnTensor& actual, const QuarnTensor& expected) {
    EXPECT_TRUE(sameValues(actual.tensor, expected.tensor)) << actual.tensor << "\nexpected\n" << expected.tensor;
    EXPECT_EQ(actual.order, expected.order);
    EXPECT_EQ(actual.device, expected.device);
    EXPECT_EQ(actual.dtype, expected.dtype);
    EXPECT_EQ(actual.colorFormat, expected.colorFormat);
}

// Takes four sizes, as bchw demands, and their product must equal the number of values, or view
// throws: {1, 1, 2, 2} needs four.
QuarnTensor labelled(std::vector<float> values, Sizes sizes) {
    return QuarnTensor(at::tensor(values).view(sizes), orderBchw, colorRgb);
}

// ---- arithmetic ----

class ArithmeticNodesTest : public ::testing::Test {
protected:
    std::shared_ptr<NodeOp> a = randNode({1, 3, 4, 4}, 11);
    std::shared_ptr<NodeOp> b = randNode({1, 3, 4, 4}, 12);
    // Evaluated from the same nodes that the tests pass as inputs, so expected and actual results
    // start from equal data. A and B must stay declared after a and b, since members are
    // initialised in the order of their declaration.
    QuarnTensor A = evaluateTensor(a);
    QuarnTensor B = evaluateTensor(b);
};

TEST_F(ArithmeticNodesTest, EachNodeYieldsTheTensorOperationItWraps) {
    struct Case {
        const char* name;
        std::shared_ptr<NodeOp> node;
        QuarnTensor expected;
    };
    // The expected column calls the tensor methods directly, without a node. The float operands
    // 0.5 and 2.0 are exact in both float and double, so the float rows can be compared with a
    // call that takes the double.
    const std::vector<Case> table = {
        {"add node", makeNode<AddOp>({a, b}), A.add(B)},
        {"add float", makeNode<AddOp>({a, 0.5f}), A.addScalar(0.5)},
        {"add double", makeNode<AddOp>({a, 0.5}), A.addScalar(0.5)},
        {"div node", makeNode<DivOp>({a, b}), A.div(B)},
        {"div double", makeNode<DivOp>({a, 4.0}), A.divScalar(4.0)},
        {"mul node", makeNode<MulOp>({a, b}), A.mul(B)},
        {"mul float", makeNode<MulOp>({a, 2.0f}), A.mulScalar(2.0)},
        {"fmod", makeNode<FModOp>({a, 0.3}), A.fmod(0.3)},
        {"sin", makeNode<SinOp>({a}), A.sin()},
        {"sum", makeNode<SumOp>({a, Sizes{1}, false}), A.sum({1}, false)},
        {"sum kept", makeNode<SumOp>({a, Sizes{2, 3}, true}), A.sum({2, 3}, true)},
        {"clamp", makeNode<ClampOp>({a, 0.2, 0.8}), A.clamp(0.2, 0.8)},
        {"norm", makeNode<NormOp>({a}), A.norm()},
        {"normpred own range", makeNode<NormPredOp>({a}),
         A.remapRange(A.minValue(), A.maxValue(), full(0.0, deviceCpu), full(1.0, deviceCpu))},
        {"normpred bounds", makeNode<NormPredOp>({a, b, 1.0, 0.0, 2.0}),
         A.remapRange(B, full(1.0, deviceCpu), full(0.0, deviceCpu), full(2.0, deviceCpu))},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        // Every node reports its first input's description, whatever shape its result has.
        EXPECT_EQ(c.node->sizes(), (Sizes{1, 3, 4, 4}));
        EXPECT_EQ(c.node->order(), orderBchw);
        expectSameTensor(evaluateTensor(c.node), c.expected);
    }
    // Summing over dimension 1 without keeping it leaves three dimensions, while the node itself
    // still reports four sizes.
    EXPECT_EQ(evaluateTensor(makeNode<SumOp>({a, Sizes{1}, false})).tensor.dim(), 3);
}

TEST_F(ArithmeticNodesTest, SecondOperandsOfAnotherKindAreRefusedWhenRun) {
    struct Case {
        std::shared_ptr<NodeOp> node;
        const char* errLine;
    };
    // All of these nodes can be made, since their sizes come from the first input and the other
    // operands are looked at when the node runs. NormPredOp works with its input alone or with
    // four bounds; here it gets two bounds, and then four with an integer in the third place.
    const std::vector<Case> table = {
        {makeNode<AddOp>({a, 1}), "not implemented in add"},
        {makeNode<DivOp>({a, 1}), "not implemented in div"},
        {makeNode<MulOp>({a, textArgument("2")}), "not implemented in mul"},
        {makeNode<FModOp>({a, 0.5f}), "need double"},
        {makeNode<NormPredOp>({a, 0.0, 1.0}), "norm not implemented"},
        {makeNode<NormPredOp>({a, 0.0, 1.0, 1, 2.0}), "norm not implemented"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.errLine);
        // Created after the table, so the error line must come from the evaluation and not from
        // making the nodes.
        LogCapture log;
        EXPECT_THROW(evaluate(c.node), std::exception);
        EXPECT_TRUE(log.has(spdlog::level::err, c.errLine));
    }
    // The missing operand at position 1 goes unnoticed until the node is run and reads it.
    EXPECT_THROW(evaluate(makeNode<AddOp>({a})), std::out_of_range);
    // The bounds must be held as doubles; floats are not widened, because getArg does not convert.
    EXPECT_THROW(evaluate(makeNode<ClampOp>({a, 0.0f, 1.0f})), std::bad_variant_access);
}

TEST(ArithmeticValuesTest, ClampAndRemapMoveValuesWhereExpected) {
    const auto x = graphtest::constantNode(labelled({-1.0f, 0.0f, 1.0f, 1.5f}, {1, 1, 2, 2}));
    // Here -1 rises to 0 and 1.5 falls to 1, while the values on the bounds stay as they are.
    expectSameTensor(evaluateTensor(makeNode<ClampOp>({x, 0.0, 1.0})), labelled({0.0f, 0.0f, 1.0f, 1.0f}, {1, 1, 2, 2}));
    // Maps the range -1 to 1 onto 0 to 1, which is (x + 1) / 2: 0 becomes 0.5 and 1.5 becomes
    // 1.25. Values outside the source range are carried on past the target range, not clamped.
    expectSameTensor(evaluateTensor(makeNode<NormPredOp>({x, -1.0, 1.0, 0.0, 1.0})),
                     labelled({0.0f, 0.5f, 1.0f, 1.25f}, {1, 1, 2, 2}));
    // Equal elements have no range: 0 / 0.
    const auto flat = graphtest::constantNode(labelled({3.0f, 3.0f}, {1, 1, 1, 2}));
    EXPECT_TRUE(evaluateTensor(makeNode<NormPredOp>({flat})).tensor.isnan().all().item<bool>());
}

// ---- generators ----

TEST(GeneratorNodesTest, OnesAndZerosDescribeThemselvesBeforeTheyRun) {
    const Sizes sizes{1, 3, 4, 5};
    const auto ones = makeNode<OnesOp>({sizes, orderBchw, deviceCpu, typeFp32, colorRgb});
    EXPECT_EQ(ones->sizes(), sizes);
    EXPECT_EQ(ones->order(), orderBchw);
    EXPECT_EQ(ones->device(), deviceCpu);
    const QuarnTensor result = evaluateTensor(ones);
    expectSameTensor(result, quarn::ones(sizes, orderBchw, deviceCpu, typeFp32, colorRgb));
    // One for each element: 1 * 3 * 4 * 5 = 60.
    EXPECT_EQ(result.tensor.sum().item<float>(), 60.0f);

    const auto zeros = makeNode<ZerosOp>({sizes, orderBhwc, deviceCpu, typeByte, colorArgb});
    expectSameTensor(evaluateTensor(zeros), quarn::zeros(sizes, orderBhwc, deviceCpu, typeByte, colorArgb));

    // A negative size is only counted when made, and refused when run.
    LogCapture log;
    const auto negative = makeNode<OnesOp>({Sizes{1, -3}, orderBc, deviceCpu, typeFp32, colorRaw});
    EXPECT_THROW(evaluate(negative), std::exception);
    EXPECT_TRUE(log.has(spdlog::level::err, "size cannot be negative"));
}

TEST(GeneratorNodesTest, RandIsTheSeededGlobalDraw) {
    const auto rand = [](std::int32_t seed) {
        return evaluateTensor(makeNode<RandOp>({Sizes{1, 3, 4, 5}, orderBchw, deviceCpu, typeFp32, colorRgb, seed}));
    };
    const QuarnTensor first = rand(1);
    EXPECT_TRUE(sameValues(first.tensor, rand(1).tensor));
    EXPECT_FALSE(sameValues(first.tensor, rand(2).tensor));
    // Seeding the global generator and drawing the same shape straight afterwards gives the node's
    // values, so the node must seed and draw in the same way. Any draw between these two lines
    // would move the generator on and break the comparison.
    at::manual_seed(1);
    EXPECT_TRUE(sameValues(first.tensor, at::rand({1, 3, 4, 5})));
    EXPECT_EQ(first.colorFormat, colorRgb);
}

// Two threads draw with different seeds from the generator they share. If one could set its seed
// between the other's seeding and drawing, the thread using seed 1 would get values that belong to
// seed 2.
TEST(GeneratorNodesTest, RandDrawsAreNotReseededByOtherRenderThreads) {
    const auto draw = [](std::int32_t seed) {
        return evaluateTensor(makeNode<RandOp>({Sizes{1, 3, 16, 16}, orderBchw, deviceCpu, typeFp32, colorRgb, seed}));
    };
    // Drawn before the threads start, so that nothing competes for the generator. Index t holds
    // the values of seed t + 1.
    const at::Tensor expected[2] = {draw(1).tensor, draw(2).tensor};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        // The index t is captured by value, because the loop goes on changing it while the thread
        // runs. The threads count mismatches in an atomic, and the check is made after both have
        // been joined.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i)
                if (!sameValues(draw(t + 1).tensor, expected[t])) ++wrong;
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(GeneratorNodesTest, ArangeNumbersAndText) {
    const auto arange = makeNode<ArangeOp>({0, 5, deviceCpu, typeFp32});
    // The stop is excluded, so 0 to 5 gives five numbers, laid out as one row: batch 1 and five
    // channels.
    EXPECT_EQ(arange->sizes(), (Sizes{1, 5}));
    EXPECT_EQ(arange->order(), orderBc);
    expectSameTensor(evaluateTensor(arange), quarn::arange(0, 5, deviceCpu, typeFp32));
    EXPECT_TRUE(sameValues(evaluateTensor(arange).tensor, at::arange(5, at::kFloat).view({1, 5})));

    // Equal start and stop leave 3 - 3 = 0 numbers. That is a valid node with an empty row, both
    // in its description and in its result.
    const auto empty = makeNode<ArangeOp>({3, 3, deviceCpu, typeInt});
    EXPECT_EQ(empty->sizes(), (Sizes{1, 0}));
    EXPECT_EQ(evaluateTensor(empty).tensor.sizes(), (at::IntArrayRef{1, 0}));

    const auto number = makeNode<FromNumberOp>({2.5, deviceCpu});
    EXPECT_EQ(number->sizes(), (Sizes{1}));
    EXPECT_EQ(number->order(), orderC);
    expectSameTensor(evaluateTensor(number), full(2.5, deviceCpu));

    const auto text = makeNode<FromTextOp>({textArgument("")});
    EXPECT_EQ(text->sizes(), (Sizes{1}));
    // A text yields no tensor, so the value is taken from the full result instead of going through
    // evaluateTensor.
    const QuarnIValue value = std::get<nodeResultValueIndex>(evaluate(text));
    // Ends the test here if the result holds another kind, before the libtorch value is read as a
    // string.
    ASSERT_EQ(value.index(), QuarnIValue::libTorchIndex);
    EXPECT_EQ(value.libTorchValue().toStringRef(), "");
}

// ---- layout and indexing ----

TEST(LayoutNodesTest, CatReportsTheFirstInputAndJoinsThemAll) {
    const auto a = randNode({1, 3, 8, 8}, 1);
    const auto b = randNode({1, 3, 8, 8}, 2);
    const auto node = makeNode<CatOp>({std::vector<std::shared_ptr<NodeOp>>{a, b}, 1, colorKeep});
    // The description repeats the first input and keeps 3 channels, while the joined result below
    // has 3 + 3 = 6. Code that needs the real size must look at the result.
    EXPECT_EQ(node->sizes(), (Sizes{1, 3, 8, 8}));
    const QuarnTensor result = evaluateTensor(node);
    EXPECT_EQ(result.tensor.sizes(), (at::IntArrayRef{1, 6, 8, 8}));
    expectSameTensor(result, cat({evaluateTensor(a), evaluateTensor(b)}, 1, deviceCpu, typeFp32, colorKeep));
    // With an empty list there is no first input to describe the node by, so it fails when made.
    EXPECT_THROW(makeNode<CatOp>({std::vector<std::shared_ptr<NodeOp>>{}, 1, colorKeep}), std::out_of_range);
    // A single result where the list belongs.
    LogCapture log;
    EXPECT_THROW(makeNode<CatOp>({a, 1, colorKeep}), std::bad_variant_access);
}

TEST(LayoutNodesTest, EnsureOrderPredictsItsSizes) {
    const auto input = randNode({1, 3, 8, 6}, 3);
    const auto node = makeNode<EnsureOrderOp>({input, orderHwc});
    // The batch dimension of size 1 drops out and the channels move to the end: 1, 3, 8, 6 becomes
    // 8, 6, 3. This is known before the node runs.
    EXPECT_EQ(node->sizes(), (Sizes{8, 6, 3}));
    EXPECT_EQ(node->order(), orderHwc);
    expectSameTensor(evaluateTensor(node), evaluateTensor(input).convertOrder(orderHwc));
}

TEST(LayoutNodesTest, IndexSizesFollowTheSlices) {
    const auto input = randNode({1, 3, 100, 80}, 4);
    const TensorIndexList crop({Slice(), Slice(), Slice(10, 60), Slice(0, 80)});
    const auto node = makeNode<IndexOp>({input, crop});
    // A bare Slice() keeps its dimension whole, and the third one shrinks to 60 - 10 = 50.
    EXPECT_EQ(node->sizes(), (Sizes{1, 3, 50, 80}));
    const QuarnTensor result = evaluateTensor(node);
    expectSameTensor(result, evaluateTensor(input).indexTensor(crop.indices, colorKeep));
    // The node has no color argument here, and the result keeps the input's format just as
    // colorKeep would.
    EXPECT_EQ(result.colorFormat, colorRgb);

    // A start below 0 counts as 0, a stop beyond the size as the size.
    const auto clipped = makeNode<IndexOp>({input, TensorIndexList({Slice(), Slice(), Slice(-5, 40), Slice(20, 500)}),
                                            colorKeep});
    EXPECT_EQ(clipped->sizes(), (Sizes{1, 3, 40, 60}));
    EXPECT_EQ(evaluateTensor(clipped).colorFormat, colorRgb);
    const auto relabelled = makeNode<IndexOp>({input, crop, colorBgr});
    EXPECT_EQ(evaluateTensor(relabelled).colorFormat, colorBgr);
    // A slice that starts past the end or stops before its start selects nothing: size 0, as
    // the tensor it yields, never a negative size.
    const auto nothing = makeNode<IndexOp>({input, TensorIndexList({Slice(), Slice(), Slice(120, 200), Slice(60, 10)})});
    // The height ends at 100, before the start of 120, and the width would stop at 10, before its
    // start of 60. Plain subtraction would report 100 - 120 = -20 and 10 - 60 = -50.
    EXPECT_EQ(nothing->sizes(), (Sizes{1, 3, 0, 0}));
    EXPECT_EQ(evaluateTensor(nothing).tensor.sizes(), (at::IntArrayRef{1, 3, 0, 0}));
    // Fewer indices than dimensions leave the rest whole.
    EXPECT_EQ(makeNode<IndexOp>({input, TensorIndexList({Slice(0, 1), Slice(1, 3)})})->sizes(), (Sizes{1, 2, 100, 80}));
}

TEST(LayoutNodesTest, IndexRefusesWhatItCannotSize) {
    const auto input = randNode({1, 3, 4, 4}, 5);
    LogCapture log;
    // Tensor indexing itself accepts an integer and drops that dimension. This node works out its
    // sizes from slices, so it refuses the integer while it is being made.
    EXPECT_THROW(makeNode<IndexOp>({input, TensorIndexList({Slice(), 1})}), std::exception);
    EXPECT_TRUE(log.has(spdlog::level::err, "index is no slice"));
    // More indices than the input has sizes.
    EXPECT_THROW(makeNode<IndexOp>({input, TensorIndexList({Slice(), Slice(), Slice(), Slice(), Slice()})}),
                 std::invalid_argument);
    // The extra argument after the color does not stop the node from being made; it is refused
    // when the node runs.
    EXPECT_THROW(evaluate(makeNode<IndexOp>({input, TensorIndexList({Slice()}), colorKeep, 1})), std::exception);
    EXPECT_TRUE(log.has(spdlog::level::err, "Index op not impl"));
}

TEST(LayoutNodesTest, IndexPutWritesIntoTheInputsOwnResult) {
    // Selects channel 0 of every batch entry, so channels 1 and 2 must stay zero.
    const auto indices = TensorIndexList({Slice(), Slice(0, 1)});
    const auto expectWritten = [&](OpArgument value, float written) {
        // Every value gets its own zeros node, because the write lands in the input's result and
        // would otherwise still be there for the next value.
        const auto input = makeNode<ZerosOp>({Sizes{1, 3, 2, 2}, orderBchw, deviceCpu, typeFp32, colorRgb});
        const auto node = makeNode<IndexPutOp>({input, indices, std::move(value)});
        const QuarnTensor result = evaluateTensor(node);
        EXPECT_EQ(result.colorFormat, colorRgb);
        EXPECT_EQ(result.tensor.index({0, 0}).eq(written).all().item<bool>(), true);
        EXPECT_EQ(result.tensor.index({0, Slice(1, 3)}).eq(0.0f).all().item<bool>(), true);
        // In place: the input node's own result shows the write.
        EXPECT_TRUE(sameValues(evaluateTensor(input).tensor, result.tensor));
    };
    // The double 0.7 is stored in an fp32 tensor, so the check has to compare with the value
    // rounded to float.
    expectWritten(0.7, static_cast<float>(0.7));
    expectWritten(0.25f, 0.25f);
    expectWritten(3, 3.0f);
    // The node operand has sizes {2, 2} and is broadcast over the selected region of {1, 1, 2, 2}.
    expectWritten(graphtest::constantNode(QuarnTensor(at::full({2, 2}, 5.0f), orderHw, colorRaw)), 5.0f);

    LogCapture log;
    const auto input = randNode({1, 3, 2, 2}, 6);
    // A bool can be passed when the node is made, but it has no write rule, so running the node
    // fails.
    EXPECT_THROW(evaluate(makeNode<IndexPutOp>({input, indices, true})), std::exception);
    EXPECT_TRUE(log.has(spdlog::level::err, "index put variant not implemented"));
}

TEST(LayoutNodesTest, InterpolateReportsTheNewHeightAndWidth) {
    const auto input = randNode({1, 3, 64, 64}, 7);
    const auto node = makeNode<Interpolate2DOp>({input, 256, 128, interpBilinear, false, true});
    // The arguments are height and then width. They replace positions 2 and 3 of the input's
    // sizes, while batch and channels stay.
    EXPECT_EQ(node->sizes(), (Sizes{1, 3, 256, 128}));
    expectSameTensor(evaluateTensor(node), evaluateTensor(input).interpolate({256, 128}, interpBilinear, false, true));
    // An input description without four sizes is refused, not written past.
    const auto number = makeNode<FromNumberOp>({1.0, deviceCpu});
    EXPECT_THROW(makeNode<Interpolate2DOp>({number, 4, 4, interpNearest, false, false}), std::invalid_argument);
}

TEST(LayoutNodesTest, RepeatNeedsOneCountPerDimension) {
    const auto input = randNode({1, 3, 8, 8}, 8);
    LogCapture log;
    // Three counts for four dimensions are refused while the node is made, before there is a
    // tensor to repeat.
    EXPECT_THROW(makeNode<RepeatOp>({input, Sizes{1, 2, 2}, colorKeep}), std::exception);
    EXPECT_TRUE(log.has(spdlog::level::err, "repeat op sizes error"));
    const auto node = makeNode<RepeatOp>({input, Sizes{1, 1, 2, 2}, colorKeep});
    // The description stays that of the input, although the counts double height and width: the
    // result has 8 * 2 = 16 for both.
    EXPECT_EQ(node->sizes(), (Sizes{1, 3, 8, 8}));
    const QuarnTensor result = evaluateTensor(node);
    EXPECT_EQ(result.tensor.sizes(), (at::IntArrayRef{1, 3, 16, 16}));
    expectSameTensor(result, evaluateTensor(input).repeat({1, 1, 2, 2}, colorKeep));
}

TEST(LayoutNodesTest, ToColorSetsTheChannelCountOfTheTarget) {
    const auto input = randNode({1, 3, 8, 8}, 9);
    const auto node = makeNode<ToColorOp>({input, colorArgb});
    // Argb has four channels, so position 1 goes from 3 to 4 before the conversion has run.
    EXPECT_EQ(node->sizes(), (Sizes{1, 4, 8, 8}));
    // The node above got no scales, so it has to fall back on these three numbers. The lab case
    // passes its own triple, which must reach the conversion unchanged.
    const double defaults[3] = {100.0, 50.0, 110.0};
    expectSameTensor(evaluateTensor(node), evaluateTensor(input).convertColorFormat(colorArgb, defaults));

    const double scales[3] = {90.0, 40.0, 100.0};
    const auto lab = makeNode<ToColorOp>({input, colorLab, std::array<double, 3>{90.0, 40.0, 100.0}});
    expectSameTensor(evaluateTensor(lab), evaluateTensor(input).convertColorFormat(colorLab, scales));

    LogCapture log;
    // The argument after the scales is accepted when the node is made and refused when it runs.
    EXPECT_THROW(evaluate(makeNode<ToColorOp>({input, colorBgr, std::array<double, 3>{}, 1})), std::exception);
    EXPECT_TRUE(log.has(spdlog::level::err, "tocolor not implemented"));
    EXPECT_THROW(makeNode<ToColorOp>({makeNode<FromNumberOp>({1.0, deviceCpu}), colorRgb}), std::invalid_argument);
}

TEST(LayoutNodesTest, ViewRelabelsWithoutCopying) {
    const auto input = randNode({1, 3, 2, 2}, 10);
    // The new sizes must hold as many elements as the input: 3 * 2 * 2 = 12.
    const auto node = makeNode<ViewOp>({input, Sizes{1, 12}, orderBc, colorRaw});
    EXPECT_EQ(node->sizes(), (Sizes{1, 12}));
    EXPECT_EQ(node->order(), orderBc);
    const QuarnTensor result = evaluateTensor(node);
    expectSameTensor(result, evaluateTensor(input).view({1, 12}, orderBc, colorRaw));
    // Equal data pointers show that the view uses the input's own storage, so a later write in
    // place through one of them would show in the other.
    EXPECT_EQ(result.tensor.data_ptr(), evaluateTensor(input).tensor.data_ptr());
}

}  // namespace
}  // namespace quarn
