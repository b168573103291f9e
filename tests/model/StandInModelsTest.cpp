#include <gtest/gtest.h>

#include <ATen/ATen.h>

#include "ModelKeys.h"
#include "ModelTestSupport.h"
#include "model/ModelServer.h"

namespace quarn {
namespace {

using at::indexing::Slice;

// The stand-in model files of the build, loaded from their scrambled files through a model
// server with the catalogue's definitions, each checked for the property it is built to keep.
class StandInModels : public ::testing::Test {
protected:
    // The fixture is built once for the suite and shared by its tests, so a test must not change
    // the server in a way that others would notice. TearDownTestSuite frees it.
    static void SetUpTestSuite() {
        fixture_ = new testing::ServerFixture;
        auto& server = *fixture_->server;
        using testing::standInDefinition;
        server.registerModel(standInDefinition("bg 128", build::keyBg128, false, 4, true, true));
        server.registerModel(standInDefinition("bg 512", build::keyBg512, false, 4, true, true));
        server.registerModel(standInDefinition("rsda", build::keyRsda, true, 4, true, true));
        server.registerModel(standInDefinition("encdec", build::keyEncdec, true, 4, true, true));
        server.registerModel(standInDefinition("if", build::keyIf, true, 32, true, true));
        server.registerModel(standInDefinition("cl to", build::keyClTo, true, 1, true, false));
        server.registerModel(standInDefinition("cl vtb 32", build::keyClVtb32, true, 1, true, true));
        server.registerModel(standInDefinition("laf", build::keyLaf, false, 1, true, true));
        server.registerModel(standInDefinition("d i s", build::keyDis, true, 4, true, true));
    }
    static void TearDownTestSuite() {
        delete fixture_;
        fixture_ = nullptr;
    }

    // The inputs are taken by value and moved on, so a caller can pass the same vector to several
    // models.
    static std::vector<QuarnIValue> run(const std::string& name, std::vector<QuarnIValue> inputs,
                                        InferenceOptions options = labelled(), const std::string& method = "forward") {
        std::vector<QuarnIValue> result;
        // store false: every check computes.
        fixture_->server->run(result, name, std::move(inputs), RunFlags{}, options, NodeHash{}, method, false);
        return result;
    }
    // at(0) throws when the model returned nothing, which fails the test instead of reading past
    // the end.
    static at::Tensor output(const std::string& name, std::vector<QuarnIValue> inputs,
                             InferenceOptions options = labelled(), const std::string& method = "forward") {
        return testing::tensorOf(run(name, std::move(inputs), options, method).at(0));
    }
    static InferenceOptions labelled() {
        InferenceOptions options;
        options.outputOrder = orderBchw;
        options.outputColor = colorRgb;
        return options;
    }
    static QuarnIValue tensor(at::Tensor t, DataOrder order = orderBchw) {
        return QuarnIValue(QuarnTensor(std::move(t), order, colorRaw));
    }
    // Token rows have two dimensions, so the output order changes from BCHW to BC.
    static at::Tensor tokens(const std::string& text) {
        InferenceOptions options = labelled();
        options.outputOrder = orderBc;
        return output("cl to", {QuarnIValue(text)}, options);
    }

    static testing::ServerFixture* fixture_;
};

testing::ServerFixture* StandInModels::fixture_ = nullptr;

TEST_F(StandInModels, ClassPicturesAgreeAcrossSizes) {
    // No seed is set here, so the bounds below must hold for whatever noise is drawn. Both models
    // get the same three inputs.
    const at::Tensor noise = at::randn({1, 128});
    at::Tensor cls = at::zeros({1, 1000});
    cls[0][42] = 1.0;
    const std::vector<QuarnIValue> inputs = {tensor(noise, orderBc), tensor(cls, orderBc), tensor(at::full({1}, 0.5f), orderC)};
    const at::Tensor small = output("bg 128", inputs);
    const at::Tensor big = output("bg 512", inputs);
    ASSERT_EQ(small.sizes(), (at::IntArrayRef{1, 3, 128, 128}));
    ASSERT_EQ(big.sizes(), (at::IntArrayRef{1, 3, 512, 512}));
    EXPECT_LE(big.abs().max().item<float>(), 1.0f);
    // 512 / 4 = 128, so averaging blocks of 4 by 4 brings the large picture to the small one's
    // size. The bound is on the mean difference; single pixels may lie further apart.
    EXPECT_LT((at::avg_pool2d(big, 4) - small).abs().mean().item<float>(), 0.02f);
}

TEST_F(StandInModels, SuperResolutionPoolsBackToItsInput) {
    const QuarnTensor img = testing::randomImage(1, 24, 40, 2);
    const at::Tensor up = output("rsda", {QuarnIValue(img)});
    ASSERT_EQ(up.sizes(), (at::IntArrayRef{1, 3, 96, 160}));
    // Averaging must undo the enlargement: 24 by 40 grows to 96 by 160 and comes back as 24 by 40.
    EXPECT_TRUE(at::avg_pool2d(up, 4).allclose(img.tensor, 0, 1e-5));
    // The slack of 1e-6 allows for rounding at the ends of the range 0 to 1.
    EXPECT_GE(up.min().item<float>(), -1e-6f);
    EXPECT_LE(up.max().item<float>(), 1.0f + 1e-6f);
}

TEST_F(StandInModels, EncoderDecoderRoundTrips) {
    const at::Tensor x = testing::randomImage(1, 64, 48, 3).tensor * 2 - 1;
    // A bool tensor with one element picks the direction: true encodes, false decodes.
    const QuarnIValue encode = tensor(at::ones({1}, at::kBool), orderC);
    const QuarnIValue decode = tensor(at::zeros({1}, at::kBool), orderC);
    const at::Tensor latent = output("encdec", {tensor(x), encode});
    const at::Tensor back = output("encdec", {tensor(latent), decode});
    EXPECT_TRUE(back.allclose(x, 0, 1e-5));
}

TEST_F(StandInModels, InterpolatorBlendsAndNeedsMultiplesOf32) {
    const QuarnTensor a = testing::randomImage(1, 64, 96, 4);
    const QuarnTensor b = testing::randomImage(1, 64, 96, 5);
    const QuarnIValue t = tensor(at::full({1, 1, 1, 1}, 0.5f));
    EXPECT_TRUE(output("if", {QuarnIValue(a), QuarnIValue(b), t}).allclose((a.tensor + b.tensor) / 2, 0, 1e-6));

    // Padded to multiples of 32 and cut back to the first frame's size.
    InferenceOptions options = labelled();
    // Only the two frames are padded, here from 50 by 70 to 64 by 96. The third input, t, is 1 by
    // 1 and keeps its size.
    options.padInputs[0] = options.padInputs[1] = true;
    const QuarnTensor c = testing::randomImage(1, 50, 70, 6);
    const QuarnTensor d = testing::randomImage(1, 50, 70, 7);
    const at::Tensor mid = output("if", {QuarnIValue(c), QuarnIValue(d), t}, options);
    EXPECT_TRUE(mid.allclose((c.tensor + d.tensor) / 2, 0, 1e-6));
}

TEST_F(StandInModels, TokenizerHandlesBytesThatAreNotUtf8) {
    // The lone byte 0xE9 is not valid UTF-8. The space after it also ends the hex escape, which
    // would otherwise take in any hex digits that follow.
    const at::Tensor row = tokens("A caf\xe9 Fox");
    ASSERT_EQ(row.sizes(), (at::IntArrayRef{1, 77}));
    EXPECT_EQ(row.scalar_type(), at::kInt);
    // The row holds 1, a token for each of the three words, 2 at index 4, and then 0.
    EXPECT_EQ(row[0][0].item<int>(), 1);
    EXPECT_EQ(row[0][4].item<int>(), 2);
    EXPECT_EQ(row[0][5].item<int>(), 0);
    // Upper and lower case must give the same tokens.
    EXPECT_TRUE(row.equal(tokens("a CAF\xe9 fox")));
}

TEST_F(StandInModels, TextEncoderIsABagOfWords) {
    InferenceOptions options = labelled();
    options.outputOrder = orderBc;
    // An embedding takes two model runs: tokens turns the text into ids, and encode_text, not
    // forward, turns the ids into the embedding.
    const auto embed = [&](const std::string& text) {
        return output("cl vtb 32", {tensor(tokens(text), orderBc)}, options, "encode_text");
    };
    const at::Tensor e = embed("a red fox");
    ASSERT_EQ(e.sizes(), (at::IntArrayRef{1, 512}));
    // The same words in another order agree within 1e-5, while swapping red for blue must move at
    // least one element by more than 1e-2.
    EXPECT_TRUE(e.allclose(embed("fox a red"), 0, 1e-5));
    EXPECT_FALSE(e.allclose(embed("a blue fox"), 0, 1e-2));

    const at::Tensor noise = at::randn({1, 512});
    // The noise is drawn once outside the lambda, so the embedding is the only input that differs
    // between the two pictures.
    const auto picture = [&](const at::Tensor& emb) {
        return output("laf", {tensor(noise, orderBc), tensor(at::zeros({1, 1}), orderBc), tensor(emb, orderBc)});
    };
    const at::Tensor first = picture(e);
    const at::Tensor second = picture(embed("neon city at night"));
    ASSERT_EQ(first.sizes(), (at::IntArrayRef{1, 3, 256, 256}));
    EXPECT_LE(first.abs().max().item<float>(), 1.0f);
    // Averaging over height and width leaves one value per channel, and at least one of them must
    // differ by more than 0.05.
    EXPECT_GT((first.mean({2, 3}) - second.mean({2, 3})).abs().max().item<float>(), 0.05f);
}

TEST_F(StandInModels, KeyerFindsTheSquareAlsoMultisampled) {
    at::Tensor image = at::full({1, 3, 64, 64}, 0.2f);
    // Rows and columns 16 to 47 of channel 0 rise from 0.2 to 0.9, so pixel (32, 32) lies inside
    // the square and (2, 2) outside.
    image.index_put_({Slice(), 0, Slice(16, 48), Slice(16, 48)}, 0.9f);
    const QuarnIValue k = QuarnIValue(QuarnTensor(image - 0.5, orderBchw, colorBrg));
    InferenceOptions options = labelled();
    // The matte has a single channel, so the output is labelled raw rather than RGB.
    options.outputColor = colorRaw;
    const at::Tensor matte = output("d i s", {k}, options);
    ASSERT_EQ(matte.sizes(), (at::IntArrayRef{1, 1, 64, 64}));
    EXPECT_GT(matte[0][0][32][32].item<float>(), matte[0][0][2][2].item<float>() + 0.1f);

    options.runMode = runModeMultisample;
    options.samples = 4;
    // With four samples the matte must keep its size, and the square must still stand out by 0.1.
    const at::Tensor averaged = output("d i s", {k}, options);
    ASSERT_EQ(averaged.sizes(), matte.sizes());
    EXPECT_GT(averaged[0][0][32][32].item<float>(), averaged[0][0][2][2].item<float>() + 0.1f);
}

}  // namespace
}  // namespace quarn
