/*
 * Guards the structure of every mode's graph by comparing the hash of its output node with four
 * recorded lanes. Small builders make each graph from constant inputs, with one set of flags and
 * options for all cases. The fixture swaps in its own model server before anything is built, since
 * the model nodes take theirs from the shared pointer, and puts the old one back afterwards. A
 * mismatch tells that a graph differs, not which node does.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ModesTestSupport.h"
#include "effect/FrameInterpolationPipeline.h"
#include "effect/GenerativePipeline.h"
#include "effect/ModelCatalogue.h"
#include "effect/NeuralTransitionPipeline.h"
#include "effect/TextToImagePipeline.h"
#include "graph/GeneratorOps.h"
#include "graph/MakeNode.h"
#include "model/CacheServer.h"
#include "model/ModelServer.h"
#include "platform/os/TextEncoding.h"

namespace quarn {
namespace {

// The identity of every mode's graph, written down from graphs whose model nodes were built
// slot by slot. A slot of a model node written differently (model, inputs, flags, options,
// output index, sizes, order, method) changes the identity of the output node, which nests the
// identities of all nodes below it. The graphs are built only, never run.
struct PipelineCase {
    const char* name;
    std::function<std::shared_ptr<NodeOp>(const RunFlags&, const InferenceOptions&)> build;
    std::array<std::int64_t, 4> lanes;
};

// Sizes, order, device, type and colour are all spelled out, so an input's identity depends on
// nothing random or measured.
std::shared_ptr<NodeOp> zeros(std::vector<std::int64_t> sizes, DataOrder order, ColorFormat color) {
    return makeNode<ZerosOp>({std::move(sizes), order, deviceCpu, typeFp32, color});
}

// The options come by value: what useGeneratorOptions does to them must not reach the object that
// all cases share, or a hash would depend on the cases run before it. `resolution` is the index of
// a choice, not a number of pixels.
std::shared_ptr<NodeOp> generative(const RunFlags& flags, InferenceOptions options, std::int32_t resolution,
                                   bool superresolution) {
    useGeneratorOptions(options);
    return generatedImageGraph(zeros({1, 128}, orderBc, colorRaw), zeros({1, classCount}, orderBc, colorRaw), 0.5f,
                               resolution, superresolution, flags, options);
}

std::shared_ptr<NodeOp> transition(const RunFlags& flags, const InferenceOptions& options, bool superresolution) {
    TransitionSettings settings;
    settings.width = 96;
    settings.height = 64;
    // 96 x 64 scales to 64 x 42.67 and 512 x 341.33, which round down to 64 x 40 and 512 x 336, so
    // the rounding of the sizes is part of the recorded hash.
    settings.sizes = transitionSizes(settings.width, settings.height);
    settings.latentDetailNoise = 0.25f;
    settings.superresolution = superresolution;
    // One layer comes as bhwc and one as bchw, so the recorded graph covers both data orders.
    const std::vector<TransitionLayer> layers = {
        {zeros({1, 64, 96, 4}, orderBhwc, colorArgb), 0.75f, 0, nullptr},
        {zeros({1, 4, 64, 96}, orderBchw, colorArgb), 0.25f, 1, nullptr},
    };
    return transitionGraph(layers, settings, flags, options);
}

// Both frames have the same sizes, order and colour; the graph is built for the middle between
// them, 0.5.
std::shared_ptr<NodeOp> interpolation(const RunFlags& flags, const InferenceOptions& options) {
    return interpolationGraph(zeros({1, 64, 96, 4}, orderBhwc, colorArgb), zeros({1, 64, 96, 4}, orderBhwc, colorArgb),
                              0.5, flags, options);
}

std::shared_ptr<NodeOp> textToImage(const RunFlags& flags, InferenceOptions options, bool superresolution,
                                    bool keying) {
    // Two weighted prompts, so the recorded graph includes their mixing. The embedding takes the
    // flags but not the options, so the generator options matter only to the image graph below.
    auto embedding = textEmbeddingGraph({{"a red sky", 0.75}, {"a bubble pattern", 0.25}}, 1.5f, 0.5f, flags);
    useGeneratorOptions(options);
    return textImageGraph(zeros({1, 512}, orderBc, colorRaw), std::move(embedding), superresolution, keying, flags,
                          options);
}

class PipelineHashes : public ::testing::Test {
protected:
    // A server of its own: its models are never loaded, so their identities are their names.
    void SetUp() override {
        // The pointer is shared with the other tests of the process, which may hold a server with
        // loaded models. It may also be empty; then TearDown leaves it empty again, and the next
        // useStandInModels makes its own.
        saved_ = sharedModelServer;
        // Replaced without a check, unlike in useStandInModels: a server that other tests have
        // already used wouldn't do here.
        sharedModelServer = std::make_shared<ModelServer>(std::make_shared<CacheServer>());
        registerCatalogue(*sharedModelServer, os::wideFromNarrow(VELMORA_PLUGIN_DIR));
    }
    void TearDown() override { sharedModelServer = saved_; }

private:
    std::shared_ptr<ModelServer> saved_;
};

TEST_F(PipelineHashes, EveryModeBuildsTheGraphItAlwaysBuilt) {
    RunFlags flags;
    flags.writeLogs = true;
    InferenceOptions options;
    // The four numbers differ from one another, so two options swapped on their way into a node
    // change the hash. Changing any value here, or in the builders above, calls for new lanes in
    // the table.
    options.samples = 3;
    options.slices = 2;
    options.sliceOverlap = 16;
    options.seed = 7;
    options.runMode = runModeSliced;

    using Flags = const RunFlags&;
    using Options = const InferenceOptions&;
    const PipelineCase cases[] = {
        {"Generative 128", [](Flags f, Options o) { return generative(f, o, 0, false); },
         {5773082810206890453, -8336224877679680059, -1767719911992070023, -8874528329714634221}},
        {"Generative 512 with superresolution", [](Flags f, Options o) { return generative(f, o, 2, true); },
         {-7594650552879562334, 966824836060062610, -3259531931848694122, -3025783511724263820}},
        {"Neural Transition", [](Flags f, Options o) { return transition(f, o, false); },
         {-8495328075104210506, -5653057223587129178, 8109224417898227914, 4207432146843956016}},
        {"Neural Transition with superresolution", [](Flags f, Options o) { return transition(f, o, true); },
         {2604109012487501295, -4669600246172973873, -7015128411661884969, -6614572818365217029}},
        {"Frame Interpolation", [](Flags f, Options o) { return interpolation(f, o); },
         {-6149273695007456399, 8655914689353429633, -4522860575001989251, 78260182296430551}},
        {"Text-to-Image", [](Flags f, Options o) { return textToImage(f, o, false, false); },
         {3538247962060654640, 7060242882369245472, 78988053937071620, 2043237617505383058}},
        {"Text-to-Image with superresolution and keying", [](Flags f, Options o) { return textToImage(f, o, true, true); },
         {4193236774586334936, 8875652162252233368, -6787086970065867112, 7892081550207658604}},
    };
    for (const PipelineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Asking for the hash needs no evaluation, so no model has to be loaded.
        const NodeHash hash = c.build(flags, options)->hash();
        // The lanes found are printed in the order of the table, ready to compare with the
        // recorded ones.
        EXPECT_EQ(hash.lanes, c.lanes) << hash.lanes[0] << ", " << hash.lanes[1] << ", " << hash.lanes[2] << ", "
                                       << hash.lanes[3];
    }
}

}  // namespace
}  // namespace quarn
