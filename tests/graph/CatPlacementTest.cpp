// A concatenation's inputs written straight into their parts of its output: the letterbox of
// the fit graph (margins of zeros around a square given its alpha plane) gives the former bytes
// and log lines, inputs that others also hold are left alone, and the output's memory is taken
// again by the next frame only once the last one has let go.
#include <ATen/ATen.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GraphTestSupport.h"
#include "graph/ArithmeticOps.h"
#include "graph/GeneratorOps.h"
#include "graph/LayoutOps.h"
#include "support/LogCapture.h"

namespace quarn {
namespace {

using graphtest::constantNode;
using graphtest::evaluateTensor;
using quarn::testing::LogCapture;
using Nodes = std::vector<std::shared_ptr<NodeOp>>;

std::shared_ptr<NodeOp> zerosNode(std::int64_t height, std::int64_t width) {
    return makeNode<ZerosOp>({std::vector<std::int64_t>{1, 4, height, width}, orderBchw, deviceCpu, typeFp32, colorArgb});
}

at::Tensor squareValues(std::int64_t side, int seed) {
    at::manual_seed(seed);
    return at::rand({1, 3, side, side});
}

// The fit graph's letterbox of a square: margins `before` and `after` wide (along width, or
// along height when `tall`). Only the output is held; `inputs` reaches the Cat's inputs.
struct Letterbox {
    std::shared_ptr<NodeOp> output;
    std::vector<std::weak_ptr<NodeOp>> listed;
    Letterbox(const at::Tensor& rgb, std::int64_t before, std::int64_t after, bool tall) {
        const std::int64_t side = rgb.size(2);
        auto square = makeNode<ToColorOp>({constantNode(QuarnTensor(rgb, orderBchw, colorRgb)), colorArgb});
        auto first = tall ? zerosNode(before, side) : zerosNode(side, before);
        auto second = tall ? zerosNode(after, side) : zerosNode(side, after);
        listed = {first, square, second};
        output = makeNode<CatOp>({Nodes{std::move(first), std::move(square), std::move(second)}, tall ? 2 : 3, colorArgb});
    }
    Nodes inputs() const {
        Nodes nodes;
        for (const auto& node : listed) nodes.push_back(node.lock());
        return nodes;
    }
};

// The former path: every plane made on its own, then LibTorch's cat of them.
at::Tensor formerLetterbox(const at::Tensor& rgb, std::int64_t before, std::int64_t after, bool tall) {
    const std::int64_t side = rgb.size(2);
    const at::Tensor square = at::cat({at::ones({1, 1, side, side}), rgb}, 1);
    const int dim = tall ? 2 : 3;
    const auto margin = [&](std::int64_t extent) {
        return tall ? at::zeros({1, 4, extent, side}) : at::zeros({1, 4, side, extent});
    };
    return at::cat({margin(before), square, margin(after)}, dim);
}

void expectSameBits(const at::Tensor& actual, const at::Tensor& expected) {
    ASSERT_EQ(actual.sizes(), expected.sizes());
    EXPECT_EQ(actual.strides(), expected.strides());
    EXPECT_TRUE(at::equal(actual.contiguous().view(at::kInt), expected.contiguous().view(at::kInt)));
}

struct Shape {
    std::int64_t side, before, after;
    bool tall;
};
// 16:9 and 9:16 as the fit graph makes them (odd margins split floor and ceiling), and one
// too small to be written in place.
const Shape shapes[] = {{540, 210, 210, false}, {360, 140, 141, true}, {300, 1, 0, false}, {16, 4, 5, false}};

TEST(CatPlacement, TheLetterboxGivesTheFormerBytesAndLogLines) {
    for (const Shape s : shapes) {
        SCOPED_TRACE(::testing::Message() << s.side << " + " << s.before << " + " << s.after << (s.tall ? " tall" : ""));
        const at::Tensor rgb = squareValues(s.side, 5);
        Letterbox placed(rgb, s.before, s.after, s.tall);
        LogCapture placedLog;
        const QuarnTensor result = evaluateTensor(placed.output);
        std::vector<std::vector<std::string>> placedLines;
        for (const auto level : {spdlog::level::trace, spdlog::level::debug, spdlog::level::info})
            placedLines.push_back(placedLog.lines(level));
        expectSameBits(result.tensor, formerLetterbox(rgb, s.before, s.after, s.tall));
        EXPECT_EQ(result.colorFormat, colorArgb);
        EXPECT_EQ(result.order, orderBchw);
        // Large ones had their inputs written into the output (the nodes keep those parts).
        const bool large = 16 * s.side * (s.side + s.before + s.after) >= (1 << 20);
        for (const auto& input : placed.inputs())
            EXPECT_EQ(evaluateTensor(input).tensor.is_alias_of(result.tensor), large);

        // The same graph with its inputs held elsewhere too (so none is written in place) runs
        // the same nodes and writes the same lines.
        Letterbox shared(rgb, s.before, s.after, s.tall);
        const Nodes alsoHeld = shared.inputs();
        LogCapture sharedLog;
        const QuarnTensor sharedResult = evaluateTensor(shared.output);
        std::vector<std::vector<std::string>> sharedLines;
        for (const auto level : {spdlog::level::trace, spdlog::level::debug, spdlog::level::info})
            sharedLines.push_back(sharedLog.lines(level));
        EXPECT_EQ(placedLines, sharedLines);
        expectSameBits(sharedResult.tensor, result.tensor);
        for (const auto& input : alsoHeld) EXPECT_FALSE(evaluateTensor(input).tensor.is_alias_of(sharedResult.tensor));
    }
}

// An input that another consumer also reads keeps a result of its own: writing into the
// concatenation afterwards changes nothing the other consumer sees.
TEST(CatPlacement, InputsHeldByAnotherConsumerAreNotWrittenInPlace) {
    const auto margin = zerosNode(540, 300);
    const auto square = makeNode<ToColorOp>({constantNode(QuarnTensor(squareValues(540, 6), orderBchw, colorRgb)), colorArgb});
    const auto joined = makeNode<CatOp>({Nodes{margin, square, margin}, 3, colorArgb});
    const auto other = makeNode<AddOp>({margin, 1.0});
    const auto otherSquare = makeNode<MulOp>({square, 1.0});
    evaluateTensor(joined).tensor.fill_(5.0f);
    EXPECT_TRUE(at::equal(evaluateTensor(other).tensor, at::ones({1, 4, 540, 300})));
    const at::Tensor alpha = evaluateTensor(otherSquare).tensor.narrow(1, 0, 1);
    EXPECT_TRUE(at::equal(alpha, at::ones_like(alpha)));
}

// Frame after frame: a frame's output is taken again by a later frame once released, never
// while it is still held, and every frame shows its own values.
TEST(CatPlacement, TheNextFrameTakesTheOutputOnlyOnceItIsReleased) {
    const at::Tensor firstValues = squareValues(540, 7), secondValues = squareValues(540, 8);
    QuarnTensor first = evaluateTensor(Letterbox(firstValues, 210, 210, false).output);
    void* const firstMemory = first.tensor.data_ptr();
    const QuarnTensor second = evaluateTensor(Letterbox(secondValues, 210, 210, false).output);
    EXPECT_NE(second.tensor.data_ptr(), firstMemory);
    expectSameBits(first.tensor, formerLetterbox(firstValues, 210, 210, false));
    first = QuarnTensor();
    const QuarnTensor third = evaluateTensor(Letterbox(firstValues, 210, 210, false).output);
    EXPECT_EQ(third.tensor.data_ptr(), firstMemory);
    expectSameBits(third.tensor, formerLetterbox(firstValues, 210, 210, false));
    expectSameBits(second.tensor, formerLetterbox(secondValues, 210, 210, false));
}

}  // namespace
}  // namespace quarn
