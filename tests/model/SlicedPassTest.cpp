/*
 * Checks that running a model over horizontal bands of an image gives the picture of one pass over
 * the whole, apart from rows added for a size multiple. The band arithmetic is tested on its own;
 * the SlicedPass tests install a small model script in a temporary folder, call forwardSliced and
 * compare the joined result with the same formula applied to the input tensor. Captured debug log
 * lines show the row ranges, the extension and the number of model calls, which the joined tensor
 * alone would not reveal.
 */
#include <gtest/gtest.h>

#include <ATen/ATen.h>

#include "support/LogCapture.h"
#include "ModelTestSupport.h"
#include "model/QuarnModel.h"
#include "model/SliceBands.h"

namespace quarn {
namespace {

using at::indexing::Slice;
using testing::LogCapture;
using testing::ModelTraits;
using testing::TempFolder;

// The two methods give different results for the same input, so an output tells which of them ran.
constexpr const char* pixelwiseSource =
    "def forward(self, x):\n    return x * 2.0 + 1.0\n"
    "def encode_text(self, x):\n    return x * 3.0\n";
constexpr const char* doublingSource = "def forward(self, x):\n    return x.repeat_interleave(2, 2).repeat_interleave(2, 3)\n";

class SlicedPass : public ::testing::Test {
protected:
    std::unique_ptr<QuarnModel> model(const std::string& source, std::int16_t sizeMultiple) {
        ModelTraits traits;
        traits.sizeMultiple = sizeMultiple;
        return std::make_unique<QuarnModel>(testing::installModel(folder_.path(), source, traits));
    }
    static InferenceOptions sliced(std::int32_t slices, std::int32_t overlap = 0) {
        InferenceOptions options;
        options.slices = slices;
        options.sliceOverlap = overlap;
        options.outputOrder = orderBchw;
        options.outputColor = colorRgb;
        return options;
    }
    static at::Tensor run(QuarnModel& m, const QuarnTensor& input, const InferenceOptions& options) {
        const auto outputs = m.forwardSliced(testing::values({input}), RunFlags{}, options, "forward");
        EXPECT_EQ(outputs.size(), 1u);
        return testing::tensorOf(outputs.at(0));
    }
    TempFolder folder_;
};

TEST(SliceBands, FollowTheSizeMultiple) {
    // 1080 rows, 2 bands, multiple 4: base 540, extra 4, bands of 544.
    const SliceBand first = sliceBand(1080, 2, 0, 4, 0);
    EXPECT_EQ(first.bandHeight, 544);
    EXPECT_EQ(first.extra, 4);
    EXPECT_EQ(first.start, 0);
    EXPECT_EQ(first.end, 544);
    // The second band starts where the first ends, at 1 * 544, so together they cover 1088 rows, 8
    // more than the image has.
    const SliceBand second = sliceBand(1080, 2, 0, 4, 1);
    EXPECT_EQ(second.start, 544);
    EXPECT_EQ(sliceBand(1080, 2, 0, 1, 1).start, 540);
    // Overlap widens the bands except at the outer edges; it never reaches above row 0.
    const SliceBand middle = sliceBand(64, 4, 16, 1, 1);
    // Without overlap band 1 of four covers rows 16 to 32, end excluded; 16 more on each side give
    // 0 to 48.
    EXPECT_EQ(middle.start, 0);
    EXPECT_EQ(middle.end, 48);
    // The last band starts at 48 - 16 = 32 and still ends at 64, as nothing is added below the
    // last row.
    EXPECT_EQ(sliceBand(64, 4, 16, 1, 3).start, 32);
    EXPECT_EQ(sliceBand(64, 4, 16, 1, 3).end, 64);
    // The rows to cut are overlap * numerator / denominator, rounded down: 16 * 2 / 1 = 32 and 16
    // * 1 / 3 = 5.
    EXPECT_EQ(overlapRemoval(2, 1, 16), 32);
    EXPECT_EQ(overlapRemoval(1, 3, 16), 5);
    // A size multiple of 0 and a scale denominator of 0 are refused with an exception.
    EXPECT_THROW(sliceBand(64, 2, 0, 0, 0), std::exception);
    EXPECT_THROW(overlapRemoval(1, 0, 16), std::exception);
}

TEST_F(SlicedPass, OneSliceIsThePlainPassOfForward) {
    auto m = model(pixelwiseSource, 4);
    const QuarnTensor x = testing::randomImage(1, 30, 20, 1);
    LogCapture log;
    // encode_text is asked for, yet with one slice forward runs: the result is x * 2 + 1, not x *
    // 3. The 30 rows also stay 30, although the multiple is 4.
    const auto outputs = m->forwardSliced(testing::values({x}), RunFlags{}, sliced(1), "encode_text");
    EXPECT_TRUE(testing::tensorOf(outputs.at(0)).allclose(x.tensor * 2 + 1));
    EXPECT_TRUE(log.has(spdlog::level::debug, "only one slicing sample, forward"));
}

TEST_F(SlicedPass, TwoBandsOfMultipleFourAddMirroredRows) {
    auto m = model(pixelwiseSource, 4);
    const QuarnTensor x = testing::randomImage(1, 1080, 1920, 2);
    const at::Tensor plain = x.tensor * 2 + 1;
    LogCapture log;
    const at::Tensor joined = run(*m, x, sliced(2));
    ASSERT_EQ(joined.sizes(), (at::IntArrayRef{1, 3, 1088, 1920}));
    EXPECT_TRUE(joined.index({Slice(), Slice(), Slice(0, 1080)}).equal(plain));
    // The flip puts row 1079 at 1080 and row 1072 at 1087, so the mirror repeats the edge row. The
    // added rows stay in the joined output.
    EXPECT_TRUE(joined.index({Slice(), Slice(), Slice(1080, 1088)})
                    .equal(plain.index({Slice(), Slice(), Slice(1072, 1080)}).flip(2)));
    EXPECT_TRUE(log.has(spdlog::level::debug, "y range 0 543"));
    EXPECT_TRUE(log.has(spdlog::level::debug, "y range 544 1087"));
    EXPECT_TRUE(log.has(spdlog::level::debug, "extend height with: 8"));
}

TEST_F(SlicedPass, MultipleOneKeepsTheRows) {
    auto m = model(pixelwiseSource, 1);
    const QuarnTensor x = testing::randomImage(1, 1080, 1920, 3);
    EXPECT_TRUE(run(*m, x, sliced(2)).equal(x.tensor * 2 + 1));

    const QuarnTensor odd = testing::randomImage(1, 1081, 64, 4);
    LogCapture log;
    // Two bands of 540 rows cover 1080 of the 1081 rows, hence the extension of -1, but the joined
    // result must still hold the last row.
    EXPECT_TRUE(run(*m, odd, sliced(2)).equal(odd.tensor * 2 + 1));
    EXPECT_TRUE(log.has(spdlog::level::debug, "extend height with: -1"));
}

TEST_F(SlicedPass, OverlapIsRemovedAtOutputScale) {
    auto m = model(doublingSource, 1);
    const QuarnTensor x = testing::randomImage(1, 64, 40, 5);
    InferenceOptions options = sliced(4, 16);
    options.outputScaleNum = 2;
    LogCapture log;
    // The first band reads rows 0 to 32 and yields 64, of which 32 are cut at the lower edge. Band
    // 1 reads 0 to 48, yields 96 and loses 32 at both edges. Each band keeps 32 rows, and four of
    // them make the 128 rows of the doubled image.
    const at::Tensor joined = run(*m, x, options);
    EXPECT_TRUE(joined.equal(x.tensor.repeat_interleave(2, 2).repeat_interleave(2, 3)));
    EXPECT_TRUE(log.has(spdlog::level::debug, "sliced_ret pad removed for first slice: (1, 3, 32, 80, )"));
    EXPECT_TRUE(log.has(spdlog::level::debug, "sliced_ret pad removed for intermediate slice: (1, 3, 32, 80, )"));
}

TEST_F(SlicedPass, NoBandsNoCalls) {
    auto m = model(pixelwiseSource, 1);
    // Zero and negative slice counts give an empty result rather than an exception, and the model
    // is not run.
    for (const std::int32_t slices : {0, -2}) {
        LogCapture log;
        const auto outputs = m->forwardSliced(testing::values({testing::randomImage(1, 8, 8, 6)}), RunFlags{},
                                              sliced(slices), "forward");
        EXPECT_TRUE(outputs.empty());
        EXPECT_EQ(log.countContaining("inference test model"), 0);
    }
}

TEST_F(SlicedPass, OtherInputsReachEveryBand) {
    auto m = model("def forward(self, x, k: float):\n    return x * k\n", 1);
    const QuarnTensor x = testing::randomImage(1, 30, 8, 7);
    LogCapture log;
    // The image is cut into three bands of 10 rows, while k goes unchanged into each of the three
    // calls.
    const auto outputs = m->forwardSliced({QuarnIValue(x), QuarnIValue::fromLibTorch(c10::IValue(2.5))}, RunFlags{},
                                          sliced(3), "forward");
    EXPECT_TRUE(testing::tensorOf(outputs.at(0)).allclose(x.tensor * 2.5));
    EXPECT_EQ(log.countContaining("inference test model"), 3);
}

}  // namespace
}  // namespace quarn
