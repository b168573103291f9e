/*
 * Drives the effect's modes through a simulated host, from parameters, layers and masks to the
 * rendered frame, the messages shown and the visible parameters. A test starts a session, sets
 * parameters by id, then renders or calls updateParamsUI. Rendered frames are compared bit for bit
 * where a layer or the input should pass through untouched, and within a tolerance where a model
 * computed them. TextSession adds a fixed start in mode 4 with masks as prompts. Parameter values
 * and masks stay in the session, so later steps of a test build on earlier ones.
 */
#include <gtest/gtest.h>

#include <ATen/ATen.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ModesTestSupport.h"
#include "e2e/E2eSupport.h"
#include "effect/EffectParamIds.h"

namespace quarn {
namespace {

using namespace e2e;
namespace id = paramid;

// The colour channels of an image as a {1, 3, h, w} tensor.
at::Tensor colourOf(const host::Image& image) {
    // from_blob takes a non-const pointer and does not own the memory. clone gives the tensor its
    // own copy, so it stays valid after the image is gone.
    const at::Tensor argb =
        at::from_blob(const_cast<float*>(image.argb.data()), {image.height, image.width, 4}, at::kFloat).clone();
    // Channel 0 is alpha, so the slice from 1 to 4 keeps the three colours. contiguous then lays
    // the permuted values out in the order of the new dimensions.
    return argb.permute({2, 0, 1}).slice(0, 1, 4).unsqueeze(0).contiguous();
}

at::Tensor alphaOf(const host::Image& image) {
    const at::Tensor argb =
        at::from_blob(const_cast<float*>(image.argb.data()), {image.height, image.width, 4}, at::kFloat).clone();
    // Picks channel 0 of the last dimension, which leaves a {height, width} tensor.
    return argb.select(2, 0);
}

// The uniform picture that stands for the effect's own input. Tests compare a frame with it to see
// that nothing was drawn over the input; the 8-bit components are scaled to 0 to 1.
host::Image inputImage(A_long width, A_long height) {
    return host::Image::filled(width, height,
                               {inputColor[0] / 255.0f, inputColor[1] / 255.0f, inputColor[2] / 255.0f,
                                inputColor[3] / 255.0f});
}

bool sameImage(const host::Image& a, const host::Image& b) {
    // The pixels are compared exactly, without a tolerance, so this suits frames that are passed
    // through, not ones a model computed.
    return a.width == b.width && a.height == b.height && a.argb == b.argb;
}

// A module session with the settings the mode tests use.
class ModeSession : public ModuleSession {
protected:
    void set(A_long param, double value) { setParam(*h, param, value); }
    // The composition stores layers by parameter index while the tests name parameters by id, so
    // indexOf translates.
    void setLayer(A_long param, host::Image image) { h->composition().setLayer(indexOf(*h, param), std::move(image)); }
    // Renders at time 0 and expects success. These checks do not stop the test; without an output
    // the caller gets an empty image and its own comparison goes on from there. Tests that expect
    // an error call renderFrame themselves.
    host::Image frame() {
        const host::FrameResult result = h->renderFrame(0);
        EXPECT_EQ(result.err, PF_Err_NONE);
        EXPECT_TRUE(result.output.has_value());
        return result.output.value_or(host::Image());
    }
    std::vector<std::string> shownMessages() const { return displayedMessages(*h); }
    // Visibility is asked for the host application the session was started with, since After
    // Effects and Premiere can differ.
    bool visible(A_long param) const {
        return h->composition().params().visible(indexOf(*h, param), h->options().app == host::HostApp::premiere);
    }
};

// Neural Transition

TEST_F(ModeSession, NeuralTransitionBlendsTwoLayersInLatentSpace) {
    constexpr A_long width = 128, height = 96;
    start(width, height);
    const host::Image first = randomLayer(width, height, 1), second = randomLayer(width, height, 2);
    set(id::mode, 2);
    set(id::numLayers, 2);
    setLayer(id::inputLayer(0), first);
    setLayer(id::inputLayer(1), second);
    set(id::inputLayerInfluence(0), 75);
    set(id::inputLayerInfluence(1), 25);
    // The influences 75 and 25 enter the expected blend as the weights 0.75 and 0.25.
    const host::Image out = frame();

    // Defaults: "Blocky" and 25 % "Latent Detail Noise".
    const at::Tensor expected =
        modestest::transitionOracle({colourOf(first), colourOf(second)}, {0.75f, 0.25f}, width, height, true, 0.25f);
    // The size is checked first, as the comparison below needs tensors of the same shape.
    ASSERT_EQ(out.width, width);
    // 8-bit worlds truncate.
    EXPECT_LT(modestest::maxAbsDifference(colourOf(out), expected.clamp(0.0, 1.0)), 1.5 / 255.0);
}

TEST_F(ModeSession, NeuralTransitionShortcuts) {
    constexpr A_long width = 96, height = 64;
    start(width, height);
    const host::Image first = randomLayer(width, height, 3), second = randomLayer(width, height, 4);
    set(id::mode, 2);
    set(id::numLayers, 2);
    setLayer(id::inputLayer(0), first);
    setLayer(id::inputLayer(1), second);

    // 100 % and 0 %: the first layer as it is.
    EXPECT_TRUE(sameImage(frame(), first));
    // Only the second one weighs.
    set(id::inputLayerInfluence(0), 0);
    set(id::inputLayerInfluence(1), 60);
    // An influence of 60 is enough to show the second layer unchanged, because only the share
    // among the layers counts: 60 of 60 is the whole.
    EXPECT_TRUE(sameImage(frame(), second));
    // No weight at all: the input.
    set(id::inputLayerInfluence(1), 0);
    // A sum of 0 leaves nothing to divide by, and the frame must still render without an error.
    EXPECT_TRUE(sameImage(frame(), inputImage(width, height)));
}

TEST_F(ModeSession, NeuralTransitionRefusesLayersOfAnotherSize) {
    constexpr A_long width = 96, height = 64;
    start(width, height);
    set(id::mode, 2);
    set(id::numLayers, 2);
    set(id::inputLayerInfluence(1), 50);
    // The second influence was raised to 50 so that both layers take part; with 100 % and 0 % the
    // first layer would be shown as it is.
    setLayer(id::inputLayer(0), randomLayer(width, height, 5));
    setLayer(id::inputLayer(1), randomLayer(width / 2, height / 2, 6));
    const host::FrameResult result = h->renderFrame(0);
    // The render reports an error, shows exactly one message and still delivers the input as its
    // output.
    EXPECT_NE(result.err, PF_Err_NONE);
    EXPECT_EQ(shownMessages(), std::vector<std::string>{"All input layers need to have the same size as the effect layer."});
    ASSERT_TRUE(result.output.has_value());
    EXPECT_TRUE(sameImage(*result.output, inputImage(width, height)));
}

TEST_F(ModeSession, NeuralTransitionRefusesAFlatLayerWithAMessage) {
    // More than 8 times as wide as high: the coarse blend would have no rows.
    constexpr A_long width = 640, height = 64;
    start(width, height);
    set(id::mode, 2);
    set(id::numLayers, 2);
    set(id::inputLayerInfluence(1), 50);
    setLayer(id::inputLayer(0), randomLayer(width, height, 7));
    setLayer(id::inputLayer(1), randomLayer(width, height, 8));
    // 640 / 64 = 10 exceeds the factor of 8 named in the message. Both layers match the effect's
    // size, so the proportions are the only reason to refuse.
    const host::FrameResult result = h->renderFrame(0);
    EXPECT_NE(result.err, PF_Err_NONE);
    EXPECT_EQ(shownMessages(),
              std::vector<std::string>{
                  "Neural Transition needs an effect layer whose width and height differ by a factor of 8 at most."});
}

// Frame Interpolation

TEST_F(ModeSession, FrameInterpolationHalfwayIsTheMeanOfTheLayers) {
    // No multiples of 32: padded for the model, cut back to the layer.
    constexpr A_long width = 100, height = 70;
    start(width, height);
    const host::Image a = randomLayer(width, height, 9), b = randomLayer(width, height, 10);
    set(id::mode, 3);
    setLayer(id::frameLayer0, a);
    setLayer(id::frameLayer1, b);
    // The timestep is left at its default, which the mean of both layers shows to be 0.5. For the
    // model, 100 by 70 is padded to 128 by 96.
    const host::Image out = frame();
    // One 8-bit step allows for the truncation in the host's world, and 1e-5 for float rounding.
    EXPECT_LT(modestest::maxAbsDifference(colourOf(out), (colourOf(a) + colourOf(b)) * 0.5), 1.0 / 255.0 + 1e-5);

    set(id::timestep, 0.0);
    // At 0.0 and 0.0009 the frame is layer a itself, and at 0.99 layer b itself. The exact
    // comparison would fail if the model's blend were shown instead.
    EXPECT_TRUE(sameImage(frame(), a));
    set(id::timestep, 0.0009);
    EXPECT_TRUE(sameImage(frame(), a));
    set(id::timestep, 0.99);
    EXPECT_TRUE(sameImage(frame(), b));
    set(id::timestep, 0.25);
    EXPECT_LT(modestest::maxAbsDifference(colourOf(frame()), colourOf(a) * 0.75 + colourOf(b) * 0.25),
              1.0 / 255.0 + 1e-5);
}

TEST_F(ModeSession, FrameInterpolationWithOneLayerShowsTheInput) {
    start(64, 64);
    set(id::mode, 3);
    setLayer(id::frameLayer1, randomLayer(64, 64, 11));
    // With only layer "1" set there is nothing to blend. This counts as a normal render, since
    // frame also expects no error.
    EXPECT_TRUE(sameImage(frame(), inputImage(64, 64)));
}

TEST_F(ModeSession, FrameInterpolationRefusesLayersOfDifferentSizes) {
    start(64, 64);
    set(id::mode, 3);
    setLayer(id::frameLayer0, randomLayer(64, 64, 12));
    // The host hands a larger layer cut to the requested area, so a smaller one is what differs.
    setLayer(id::frameLayer1, randomLayer(48, 64, 13));
    // 48 by 64 against 64 by 64: a difference in one dimension is enough to refuse the pair.
    EXPECT_NE(h->renderFrame(0).err, PF_Err_NONE);
    EXPECT_EQ(shownMessages(), std::vector<std::string>{"The layers \"0\" and \"1\" need to have the same size."});
    // Without this the first message would still be in the list, and the next comparison expects
    // only its own.
    h->clearMessages();

    setLayer(id::frameLayer0, randomLayer(32, 32, 14));
    setLayer(id::frameLayer1, randomLayer(32, 32, 15));
    // The layers now agree with each other, but 32 by 32 is smaller than the effect layer's 64 by
    // 64.
    EXPECT_NE(h->renderFrame(0).err, PF_Err_NONE);
    EXPECT_EQ(shownMessages(),
              std::vector<std::string>{"Layer \"0\" needs to be at least as large as the effect layer."});
}

// Text-to-Image

class TextSession : public ModeSession {
protected:
    void SetUp() override {
        start(256, 256);
        set(id::mode, 4);
        set(id::scaling, 3);  // "Fit": the square image fills the square output as it is
    }
    // Replaces the masks with the given ones and renders. A mask's name is the prompt and its
    // opacity the weight, and clearing first keeps prompts of an earlier call out of the picture.
    // Parameters set before the call stay in force.
    host::Image render(const std::vector<std::pair<std::u16string, double>>& masks) {
        h->composition().masks().clear();
        for (const auto& [name, opacity] : masks) h->composition().addMask(name, opacity);
        return frame();
    }
};

TEST_F(TextSession, WithoutVisibleMasksTheInputIsShown) {
    EXPECT_TRUE(sameImage(render({}), inputImage(256, 256)));
    // A mask with an opacity of 0 counts as not visible, so its prompt is ignored.
    EXPECT_TRUE(sameImage(render({{u"a red tree", 0.0}}), inputImage(256, 256)));
}

TEST_F(TextSession, PromptsChangeThePictureAndBlockedWordsDoNot) {
    const host::Image tree = render({{u"a red tree", 100.0}});
    const host::Image sea = render({{u"a blue sea at night", 100.0}});
    EXPECT_GT((colourOf(tree) - colourOf(sea)).abs().mean().item<double>(), 0.02);
    // The blocked word is dropped and the rest of the prompt kept, so the frame must match that of
    // "a red tree" exactly. This also needs two renders with equal settings to give equal pixels.
    EXPECT_TRUE(sameImage(render({{u"a red kill tree", 100.0}}), tree));
    // Two masks weigh by their opacities: another picture again.
    const host::Image both = render({{u"a red tree", 100.0}, {u"a blue sea at night", 50.0}});
    // The bound is lower than the 0.02 above, because the mixture shares a prompt with each of the
    // pictures it is compared with.
    EXPECT_GT((colourOf(both) - colourOf(tree)).abs().mean().item<double>(), 0.005);
    EXPECT_GT((colourOf(both) - colourOf(sea)).abs().mean().item<double>(), 0.005);
}

TEST_F(TextSession, AutomaticKeyingGivesAMatteAsAlpha) {
    const host::Image opaque = render({{u"a red tree", 100.0}});
    // A minimum of 1 means that without keying every pixel is opaque.
    EXPECT_EQ(alphaOf(opaque).min().item<float>(), 1.0f);
    set(id::automaticKeying, 1);
    const host::Image keyed = render({{u"a red tree", 100.0}});
    const at::Tensor alpha = alphaOf(keyed);
    // The matte must nearly reach both ends of the range, within two 8-bit steps of 0 and of 1.
    EXPECT_LE(alpha.min().item<float>(), 2.0f / 255.0f);
    EXPECT_GE(alpha.max().item<float>(), 253.0f / 255.0f);
    // Keying may change the alpha only; the colours stay as in the opaque render and are not
    // multiplied by the matte.
    EXPECT_LT(modestest::maxAbsDifference(colourOf(keyed), colourOf(opaque)), 1e-6);
}

TEST_F(TextSession, UpdateParamsUiAsksForANewRender) {
    EXPECT_EQ(h->updateParamsUI(), PF_Err_NONE);
    EXPECT_TRUE(h->rerenderRequested());
    frame();
    set(id::mode, 1);
    EXPECT_EQ(h->updateParamsUI(), PF_Err_NONE);
    // The same call in mode 1 asks for no render, so the request depends on the mode.
    EXPECT_FALSE(h->rerenderRequested());
}

TEST_F(TextSession, AddTextInputAddsABubblePatternMask) {
    ASSERT_TRUE(h->composition().masks().empty());
    EXPECT_EQ(h->clickButton(indexOf(*h, id::addTextInput)), PF_Err_NONE);
    // Two clicks must add two masks, even though both carry the same name.
    EXPECT_EQ(h->clickButton(indexOf(*h, id::addTextInput)), PF_Err_NONE);
    // Another parameter's change adds nothing.
    EXPECT_EQ(h->userChangedParam(indexOf(*h, id::mode)), PF_Err_NONE);
    const auto& masks = h->composition().masks();
    ASSERT_EQ(masks.size(), 2u);
    for (const host::Mask& mask : masks) {
        EXPECT_EQ(mask.name, u"a bubble pattern");
        // In this mode the mask does not cut the layer, so it can carry a prompt without hiding
        // pixels.
        EXPECT_EQ(mask.mode, PF_MaskMode_NONE);
        EXPECT_FALSE(mask.rotoBezier);
        EXPECT_FALSE(mask.outline.open);
        EXPECT_DOUBLE_EQ(mask.color.alphaF, 1.0);
        EXPECT_DOUBLE_EQ(mask.color.redF, 1.0);
        // An opacity of 0 would make the new prompt count as invisible, and the render below would
        // show only the input.
        EXPECT_GT(mask.opacity, 0.0);
    }
    // The new prompt renders.
    EXPECT_FALSE(sameImage(frame(), inputImage(256, 256)));
}

// Visibility

// The effect's own parameters each mode shows (outside the input groups, "Generated" noise, no
// group ends); the mode, the outer group starts and every group end outside the input groups
// are never hidden.
const std::set<A_long> alwaysShown = {id::mode,           id::ingredientsStart, id::ingredientsEnd, id::noiseStart,
                                      id::noiseEnd,       id::parametersStart,  id::parametersEnd,  id::displayStart,
                                      id::displayEnd,     id::maskNamesLineEnd, id::controlLineEnd};

// Collects the ids of the visible parameters, leaving out those in alwaysShown. The loop runs over
// parameter indices and reads each id from the definition, as index and id need not agree. It
// starts at 1 because index 0 is the effect's input layer.
std::set<A_long> visibleEffectParams(const host::Host& h, bool premiere) {
    std::set<A_long> shown;
    const host::ParamStore& params = h.composition().params();
    for (PF_ParamIndex i = 1; i <= 641; ++i) {
        const A_long param = params.def(i).uu.id;
        if (params.visible(i, premiere) && !alwaysShown.count(param)) shown.insert(param);
    }
    return shown;
}

TEST_F(ModeSession, FrameInterpolationShowsOnlyItsThreeParameters) {
    for (host::HostApp app : {host::HostApp::afterEffects, host::HostApp::premiere}) {
        SCOPED_TRACE(app == host::HostApp::premiere ? "Premiere" : "After Effects");
        host::HostOptions options;
        options.app = app;
        start(64, 64, options);
        set(id::mode, 3);
        // Visibility is read after updateParamsUI, which brings it in line with the values just
        // set.
        ASSERT_EQ(h->updateParamsUI(), PF_Err_NONE);
        EXPECT_EQ(visibleEffectParams(*h, app == host::HostApp::premiere),
                  (std::set<A_long>{id::timestep, id::frameLayer0, id::frameLayer1}));
        for (A_long perf : {9, 4, 5}) EXPECT_FALSE(visible(perf)) << perf;  // "Samples", "Parallel", "Computation Tiles"
        // The next pass starts a new session, so this one is shut down first. The test framework
        // calls TearDown again after the test, when h is already empty.
        TearDown();
        h.reset();
    }
}

TEST_F(ModeSession, GenerativeAndNeuralTransitionShowTheirInputGroups) {
    start(64, 64);
    set(id::numClasses, 3);
    ASSERT_EQ(h->updateParamsUI(), PF_Err_NONE);
    // With three classes, groups 0 to 2 are shown with their class, while groups 3 and 4 stay
    // hidden.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(visible(id::inputGroupStart(i)), i < 3) << i;
        EXPECT_EQ(visible(id::inputClass(i)), i < 3) << i;
        EXPECT_FALSE(visible(id::inputLayer(i))) << i;
    }
    EXPECT_TRUE(visible(id::resolution));
    EXPECT_FALSE(visible(id::latentDetailNoise));

    set(id::mode, 2);
    set(id::numLayers, 100);
    ASSERT_EQ(h->updateParamsUI(), PF_Err_NONE);
    // Samples the first group, the last of the 100, and group 3, which was hidden above. Mode 2
    // shows the layer and its influence where the first mode showed the class.
    for (int i : {0, 3, 99}) {
        EXPECT_TRUE(visible(id::inputLayer(i))) << i;
        EXPECT_TRUE(visible(id::inputLayerInfluence(i))) << i;
        EXPECT_FALSE(visible(id::inputClass(i))) << i;
    }
    EXPECT_TRUE(visible(id::latentDetailNoise));
    EXPECT_TRUE(visible(id::superresolution));
    EXPECT_FALSE(visible(id::resolution));
}

TEST_F(ModeSession, TextToImageWithCustomNoiseShowsTheNoiseLayer) {
    start(64, 64);
    set(id::mode, 4);
    set(id::noiseType, 2);
    ASSERT_EQ(h->updateParamsUI(), PF_Err_NONE);
    // Custom noise comes from a layer, so that layer is offered in place of the seed and offset.
    EXPECT_TRUE(visible(id::noiseLayer));
    EXPECT_FALSE(visible(id::noiseSeed));
    EXPECT_FALSE(visible(id::noiseOffset));
    for (A_long shown : {id::textVariety, id::automaticKeying, id::addTextInput, id::maskNamesLineStart})
        EXPECT_TRUE(visible(shown)) << shown;
    // Mode 4 has a variety parameter of its own, textVariety, so this one is hidden.
    EXPECT_FALSE(visible(id::variety));
}

}  // namespace
}  // namespace quarn
