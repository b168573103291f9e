/*
 * Checks the pass that sends a list of values through one method of a module and turns what it
 * returns into a flat list. The tests follow that path in order: the number of arguments, padding
 * to the size multiple, flattening of the return value, seeding, input precision and the choice of
 * method. Most modules are one-line scripts that return their inputs or a simple sum, so the
 * expected tensors follow directly from the inputs.
 */
#include <gtest/gtest.h>

#include <ATen/ATen.h>

#include "support/LogCapture.h"
#include "ModelTestSupport.h"
#include "model/QuarnModel.h"

namespace quarn {
namespace {

using at::indexing::Slice;
using testing::LogCapture;
using testing::ModelTraits;
using testing::TempFolder;

class PlainPass : public ::testing::Test {
protected:
    // Takes the size multiple as a parameter; the default of 1 means that no size needs padding.
    std::unique_ptr<QuarnModel> model(const std::string& source, std::int16_t sizeMultiple = 1) {
        ModelTraits traits;
        traits.sizeMultiple = sizeMultiple;
        return std::make_unique<QuarnModel>(testing::installModel(folder_.path(), source, traits));
    }
    // The order and colour format that the pass attaches to the tensors it returns, since a bare
    // module output carries neither.
    static InferenceOptions labelled() {
        InferenceOptions options;
        options.outputOrder = orderBchw;
        options.outputColor = colorRgb;
        return options;
    }
    TempFolder folder_;
};

TEST_F(PlainPass, TakesOneToElevenArguments) {
    // Eleven arguments are the most the pass accepts. The sum uses the first and the last, so
    // twice the input is expected.
    auto m = model(
        "def forward(self, a, b, c, d, e, f, g, h, i, j, k):\n"
        "    return a + k\n");
    const QuarnTensor t = testing::randomImage(1, 2, 2, 1);
    const auto eleven = testing::values(std::vector<QuarnTensor>(11, t));
    const auto outputs = m->forward(eleven, RunFlags{}, labelled(), "forward");
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_TRUE(testing::tensorOf(outputs[0]).allclose(t.tensor * 2));

    // The counts just outside the accepted range of 1 to 11.
    for (const std::size_t count : {0u, 12u}) {
        LogCapture log;
        const auto inputs = testing::values(std::vector<QuarnTensor>(count, t));
        EXPECT_THROW(m->forward(inputs, RunFlags{}, labelled(), "forward"), std::exception);
        EXPECT_TRUE(log.has(spdlog::level::err, "forward cannot take that much arguments"));
        // The inference message is logged before the arguments are counted, so even a refused call
        // leaves one.
        EXPECT_EQ(log.countContaining("inference test model"), 1);
    }
}

TEST_F(PlainPass, PadsFlaggedInputsAndCutsOutputsBack) {
    // With a multiple of 32 the height 1080 is padded to 34 * 32 = 1088, while 1920 = 60 * 32
    // already fits.
    auto m = model("def forward(self, x, y):\n    return x + y, y\n", 32);
    const QuarnTensor a = testing::randomImage(1, 1080, 1920, 2);
    const QuarnTensor b = testing::randomImage(1, 1080, 1920, 3);
    InferenceOptions options = labelled();
    // Both inputs must be padded alike for the addition to work. The flag of input 0 also decides
    // whether the outputs are cut back, as the second half shows.
    options.padInputs[0] = true;
    options.padInputs[1] = true;
    const auto cut = m->forward(testing::values({a, b}), RunFlags{}, options, "forward");
    ASSERT_EQ(cut.size(), 2u);
    for (const auto& output : cut) EXPECT_EQ(testing::tensorOf(output).sizes(), a.tensor.sizes());
    EXPECT_TRUE(testing::tensorOf(cut[0]).allclose(a.tensor + b.tensor));

    // Flag 0 clear: input 1 is padded with mirrored rows and the outputs keep the padded size.
    auto both = model("def forward(self, x, y):\n    return x, y\n", 32);
    options.padInputs[0] = false;
    const auto padded = both->forward(testing::values({a, b}), RunFlags{}, options, "forward");
    EXPECT_EQ(testing::tensorOf(padded[0]).sizes(), a.tensor.sizes());
    const at::Tensor y = testing::tensorOf(padded[1]);
    ASSERT_EQ(y.sizes(), (at::IntArrayRef{1, 3, 1088, 1920}));
    EXPECT_TRUE(y.index({Slice(), Slice(), Slice(0, 1080)}).equal(b.tensor));
    // The mirroring repeats the edge row: row 1080 equals row 1079, and row 1087 equals row 1072.
    EXPECT_TRUE(y.index({Slice(), Slice(), Slice(1080, 1088)})
                    .equal(b.tensor.index({Slice(), Slice(), Slice(1072, 1080)}).flip(2)));
}

TEST_F(PlainPass, FlattensWhatTheModuleReturns) {
    const QuarnTensor t = testing::randomImage(1, 4, 4, 5);
    // Compiles a new module for each expression, so no state carries over between the cases.
    const auto run = [&](const std::string& body) {
        auto m = model("def forward(self, x):\n    return " + body + "\n");
        return m->forward(testing::values({t}), RunFlags{}, labelled(), "forward");
    };

    const auto pair = run("x, x + 1.0");
    ASSERT_EQ(pair.size(), 2u);
    for (const auto& output : pair) {
        EXPECT_EQ(output.toTensor().order, orderBchw);
        EXPECT_EQ(output.toTensor().colorFormat, colorRgb);
    }
    EXPECT_TRUE(testing::tensorOf(pair[1]).allclose(t.tensor + 1));

    const auto nested = run("x, (x, x)");
    // Only the outer tuple is opened. Its tensor becomes a tensor value, while the inner tuple
    // stays a single LibTorch value.
    ASSERT_EQ(nested.size(), 2u);
    EXPECT_EQ(nested[0].index(), QuarnIValue::tensorIndex);
    EXPECT_EQ(nested[1].index(), QuarnIValue::libTorchIndex);
    EXPECT_TRUE(nested[1].libTorchValue().isTuple());

    // Tuples inside a list are converted, unlike the tuple inside a tuple above: each becomes a
    // list of tensor values.
    const auto listOfTuples = run("[(x, x), (x, x)]");
    ASSERT_EQ(listOfTuples.size(), 2u);
    for (const auto& element : listOfTuples) {
        ASSERT_EQ(element.index(), QuarnIValue::listIndex);
        EXPECT_EQ(element.list().size(), 2u);
        EXPECT_EQ(element.list()[0].index(), QuarnIValue::tensorIndex);
    }

    const auto tensorList = run("[x, x + 2.0]");
    ASSERT_EQ(tensorList.size(), 2u);
    EXPECT_TRUE(testing::tensorOf(tensorList[1]).allclose(t.tensor + 2));
    EXPECT_EQ(tensorList[1].toTensor().colorFormat, colorRgb);

    // An integer and a device are neither a tensor nor a tuple or list, so they are refused and
    // the log names the payload.
    for (const auto& [body, payload] : {std::pair{"3", 1}, std::pair{"x.device", 2}}) {
        LogCapture log;
        EXPECT_THROW(run(body), std::exception);
        EXPECT_TRUE(log.has(spdlog::level::err, fmt::format("payload: {}", payload))) << body;
        EXPECT_TRUE(log.has(spdlog::level::err, "cannot handle return type"));
    }
}

TEST_F(PlainPass, SeedsTheDrawsInsideTheModule) {
    auto m = model("def forward(self, x):\n    return torch.rand([1, 1, 2, 8])\n");
    const auto inputs = testing::values({testing::randomImage(1, 2, 2, 6)});
    InferenceOptions options = labelled();
    // Negative seeds are accepted as well.
    options.seed = -7;
    const at::Tensor first = testing::tensorOf(m->forward(inputs, RunFlags{}, options, "forward")[0]);
    at::rand({5});  // draws in between must not matter
    const at::Tensor again = testing::tensorOf(m->forward(inputs, RunFlags{}, options, "forward")[0]);
    EXPECT_TRUE(first.equal(again));
    options.seed = 8;
    // Sixteen values are drawn per call, so two seeds giving equal tensors by chance is
    // practically excluded.
    EXPECT_FALSE(first.equal(testing::tensorOf(m->forward(inputs, RunFlags{}, options, "forward")[0])));
}

TEST_F(PlainPass, ConvertsFloatInputsToTheModelsPrecisionOnly) {
    auto m = model("def forward(self, x, y):\n    return x, y\n");
    const QuarnTensor half(at::ones({1, 1, 2, 2}, at::kHalf), orderBchw, colorRgb);
    const QuarnTensor ints(at::ones({1, 1, 2, 2}, at::kInt), orderBchw, colorRaw);
    RunFlags flags;
    InferenceOptions options = labelled();
    options.halfPrecision = true;  // on the CPU the float copy runs anyway
    const auto outputs = m->forward(testing::values({half, ints}), flags, options, "forward");
    // The half input is raised to the precision of the copy that runs, whereas the integer input
    // must keep its type.
    EXPECT_EQ(testing::tensorOf(outputs[0]).scalar_type(), at::kFloat);
    EXPECT_EQ(testing::tensorOf(outputs[1]).scalar_type(), at::kInt);
}

TEST_F(PlainPass, CallsTheNamedMethod) {
    // The two methods return different results, so x + 1 proves that the named one ran and not
    // forward.
    auto m = model(
        "def forward(self, x):\n    return x\n"
        "def encode_text(self, x):\n    return x + 1.0\n");
    const QuarnTensor t = testing::randomImage(1, 2, 2, 7);
    const auto outputs = m->forward(testing::values({t}), RunFlags{}, labelled(), "encode_text");
    EXPECT_TRUE(testing::tensorOf(outputs[0]).allclose(t.tensor + 1));
    // An unknown name throws and does not fall back to forward.
    EXPECT_THROW(m->forward(testing::values({t}), RunFlags{}, labelled(), "missing"), std::exception);
}

}  // namespace
}  // namespace quarn
