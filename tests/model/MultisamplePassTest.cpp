/*
 * Checks the pass that runs a model on several shifted copies of an image and averages the results
 * after aligning them. Most tests use a model whose output can be computed directly, so an error
 * in padding, mirroring, cropping or averaging shows as a numeric difference. The number of
 * inference messages tells whether the samples went through as one batch or one by one. The
 * offsets come from a table that is tested separately, and the expected positions in the other
 * tests build on its first entries.
 */
#include <gtest/gtest.h>

#include <ATen/ATen.h>

#include "support/LogCapture.h"
#include "ModelTestSupport.h"
#include "model/JitterOffsets.h"
#include "model/QuarnModel.h"

namespace quarn {
namespace {

using testing::LogCapture;
using testing::ModelTraits;
using testing::TempFolder;

// Each output pixel depends on its own input pixel only, so shifting the image and cropping back
// must give the plain result.
constexpr const char* pixelwiseSource = "def forward(self, x):\n    return x * 2.0 + 1.0\n";
// Doubles height and width, so positions in the output lie at twice those of the input.
constexpr const char* doublingSource = "def forward(self, x):\n    return x.repeat_interleave(2, 2).repeat_interleave(2, 3)\n";

class MultisamplePass : public ::testing::Test {
protected:
    // The size multiple is 4 for all models here; only whether samples may share a batch varies.
    std::unique_ptr<QuarnModel> model(const std::string& source, bool batchable = true) {
        ModelTraits traits;
        traits.sizeMultiple = 4;
        traits.batchable = batchable;
        return std::make_unique<QuarnModel>(testing::installModel(folder_.path(), source, traits));
    }
    static InferenceOptions sampled(std::int32_t samples) {
        InferenceOptions options;
        options.runMode = runModeMultisample;
        options.samples = samples;
        options.outputOrder = orderBchw;
        options.outputColor = colorRgb;
        return options;
    }
    static at::Tensor run(QuarnModel& m, const QuarnTensor& input, const InferenceOptions& options) {
        const auto outputs = m.forwardMultisample(testing::values({input}), RunFlags{}, options, "forward");
        EXPECT_EQ(outputs.size(), 1u);
        return testing::tensorOf(outputs.at(0));
    }
    TempFolder folder_;
};

TEST(JitterOffsets, FollowTheTables) {
    // The pairs agree with the Halton sequence in bases 2 and 3, scaled by the extension 32 and
    // truncated. The second pair is 1/4 * 32 = 8 and 2/3 * 32 = 21.33, cut to 21.
    const std::vector<std::pair<int, int>> expected = {{16, 10}, {8, 21}, {24, 3}, {4, 14}, {20, 24}, {12, 7},
                                                       {28, 17}, {2, 28}, {18, 1}, {10, 11}, {26, 22}, {6, 4},
                                                       {22, 15}, {14, 26}, {30, 8}, {1, 18}};
    const JitterOffsets offsets = jitterOffsets(16, 32);
    for (std::size_t j = 0; j < expected.size(); ++j) {
        EXPECT_EQ(offsets.x[j], expected[j].first) << j;
        EXPECT_EQ(offsets.y[j], expected[j].second) << j;
    }
    // 256 is the largest count accepted; the loop below tries the values just outside the range.
    EXPECT_EQ(jitterOffsets(256, 32).x.size(), 256u);
    for (const std::int32_t samples : {0, -1, 257}) {
        LogCapture log;
        EXPECT_THROW(jitterOffsets(samples, 32), std::exception);
        EXPECT_TRUE(log.has(spdlog::level::err, fmt::format("samples must lie in 1 to 256, not {}", samples)));
    }
}

TEST_F(MultisamplePass, OneSampleIsTheSlicedPass) {
    auto m = model(pixelwiseSource);
    const QuarnTensor x = testing::randomImage(1, 50, 30, 1);
    InferenceOptions options = sampled(1);
    // With a single sample the slicing must still take effect. The result has to equal the sliced
    // pass exactly, and the missing extension message shows that no shifting took place.
    options.slices = 2;
    LogCapture log;
    const at::Tensor out = run(*m, x, options);
    const auto sliced = m->forwardSliced(testing::values({x}), RunFlags{}, options, "forward");
    EXPECT_TRUE(out.equal(testing::tensorOf(sliced.at(0))));
    EXPECT_FALSE(log.has(spdlog::level::debug, "max extension: 32"));
}

TEST_F(MultisamplePass, RefusesSampleCountsOutsideTheTables) {
    auto m = model(pixelwiseSource);
    LogCapture log;
    EXPECT_THROW(run(*m, testing::randomImage(1, 8, 8, 2), sampled(0)), std::exception);
    EXPECT_THROW(run(*m, testing::randomImage(1, 8, 8, 2), sampled(300)), std::exception);
    // The count is checked before the model is called, so neither attempt leaves an inference
    // message.
    EXPECT_EQ(log.countContaining("inference test model"), 0);
}

TEST_F(MultisamplePass, ShiftedAndMirroredSamplesAlignBack) {
    const QuarnTensor x = testing::randomImage(1, 1080, 1920, 3);
    const at::Tensor plain = x.tensor * 2 + 1;
    for (const bool parallel : {true, false}) {
        auto m = model(pixelwiseSource);
        InferenceOptions options = sampled(2);
        options.parallel = parallel;
        LogCapture log;
        const at::Tensor out = run(*m, x, options);
        ASSERT_EQ(out.sizes(), plain.sizes());
        EXPECT_TRUE(out.allclose(plain, 0, 1e-6)) << parallel;
        // Two samples form the batch, and both sides grow by the extension: 1080 + 32 = 1112 and
        // 1920 + 32 = 1952.
        EXPECT_TRUE(log.has(spdlog::level::debug, "multisamples sizes: (2, 3, 1112, 1952, )"));
        // In parallel the two samples share one call; otherwise there is one call per sample.
        EXPECT_EQ(log.countContaining("inference test model"), parallel ? 1 : 2);
    }
    // A model that may not be batched runs one sample at a time even when parallel is set.
    auto single = model(pixelwiseSource, false);
    LogCapture log;
    EXPECT_TRUE(run(*single, x, sampled(3)).allclose(plain, 0, 1e-6));
    EXPECT_EQ(log.countContaining("inference test model"), 3);
}

TEST_F(MultisamplePass, SamplesArePlacedAtTheirOffsetsAndMirroredBack) {
    // The model adds its own row index and the square of its column index, so every sample's
    // result shows where the pass placed it: sample 0 at (16, 10), sample 1 mirrored and at
    // (8, 21), both cropped back there and sample 1 mirrored back.
    auto m = model(
        "def forward(self, x):\n"
        "    h = x.size(2)\n"
        "    w = x.size(3)\n"
        "    r = torch.arange(h, dtype=x.dtype).view(1, 1, h, 1)\n"
        "    c = torch.arange(w, dtype=x.dtype).view(1, 1, 1, w)\n"
        "    return x + r + c * c / 1000.0\n");
    constexpr std::int64_t height = 64;
    constexpr std::int64_t width = 96;
    const QuarnTensor x = testing::randomImage(1, height, width, 7);
    const at::Tensor i = at::arange(height, at::kFloat).view({1, 1, height, 1});
    const at::Tensor c = at::arange(width, at::kFloat).view({1, 1, 1, width});
    // For the first column, sample 0 adds 16 * 16 / 1000 = 0.256. Sample 1 is mirrored, so that
    // pixel sits at 95 + 8 = 103 and adds 10.609. The square matters: with a plain index the two
    // directions would cancel to the same mean in all columns.
    const at::Tensor columns0 = (c + 16) * (c + 16) / 1000.0;
    const at::Tensor columns1 = (width - 1 - c + 8) * (width - 1 - c + 8) / 1000.0;
    // Rows are shifted but not mirrored, so their mean shift is (10 + 21) / 2 = 15.5.
    const at::Tensor expected = x.tensor + i + (10 + 21) / 2.0 + (columns0 + columns1) / 2.0;
    const at::Tensor out = run(*m, x, sampled(2));
    ASSERT_EQ(out.sizes(), expected.sizes());
    EXPECT_TRUE(out.allclose(expected, 0, 1e-4)) << (out - expected).abs().max().item<float>();
}

TEST_F(MultisamplePass, OutputScaleMovesTheCrop) {
    const QuarnTensor x = testing::randomImage(1, 64, 96, 4);
    auto m = model(doublingSource);
    InferenceOptions options = sampled(4);
    // The crop has to scale with the output: sample 0, shifted by (16, 10), must be cut from (32,
    // 20) in the doubled result.
    options.outputScaleNum = 2;
    EXPECT_TRUE(run(*m, x, options).allclose(x.tensor.repeat_interleave(2, 2).repeat_interleave(2, 3), 0, 1e-6));

    // A scale that truncates to 0 crops nothing: the samples are averaged where they were shifted.
    options.outputScaleNum = 1;
    options.outputScaleDen = 2;
    // The padded input of 96 x 128 is doubled by the model to 192 x 256 and comes back whole.
    EXPECT_EQ(run(*m, x, options).sizes(), (at::IntArrayRef{1, 3, 2 * (64 + 32), 2 * (96 + 32)}));
}

TEST_F(MultisamplePass, ShrinkAndSmallOutputs) {
    auto m = model(pixelwiseSource);
    InferenceOptions options = sampled(2);
    options.shrinkBeforeJitter = true;
    // The samples now move within the image instead of within added padding, so the output loses
    // the extension: 64 - 32 = 32 and 96 - 32 = 64.
    EXPECT_EQ(run(*m, testing::randomImage(1, 64, 96, 5), options).sizes(), (at::IntArrayRef{1, 3, 32, 64}));

    // An output no larger than the extension is averaged uncropped.
    auto pooled = model("def forward(self, x):\n    return x.mean([2, 3], keepdim=True)\n");
    EXPECT_EQ(run(*pooled, testing::randomImage(1, 64, 96, 6), sampled(2)).sizes(), (at::IntArrayRef{1, 3, 1, 1}));
}

}  // namespace
}  // namespace quarn
