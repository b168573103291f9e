/*
 * Pins down what the options and flags of a model run contribute to a NodeHash. Both hashOf
 * overloads feed a fresh HashState through hashOptions or hashRunFlags and close it with
 * NodeHash::of, so a test can compare the result with a state filled directly through hashBytes.
 * The tests hold the default byte sequence fixed, require a distinct hash for each listed option
 * change, and check which run flags count.
 */
#include <gtest/gtest.h>

#include <functional>

#include "model/InferenceOptions.h"

namespace quarn {
namespace {

NodeHash hashOf(const InferenceOptions& options) {
    HashState state;
    hashOptions(options, state);
    return NodeHash::of(state);
}

NodeHash hashOf(const RunFlags& flags) {
    HashState state;
    hashRunFlags(flags, state);
    return NodeHash::of(state);
}

TEST(InferenceOptions, DefaultsFeedTheDocumented62Bytes) {
    const unsigned char expected[] = {
        0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
        0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00};
    // A byte added to or dropped from the table stops the build here, before any hash is compared.
    static_assert(sizeof expected == 62);
    HashState reference;
    hashBytes(expected, sizeof expected, reference);
    EXPECT_EQ(hashOf(InferenceOptions{}), NodeHash::of(reference));
}

TEST(InferenceOptions, EverySingleFieldChangesTheHash) {
    std::vector<std::function<void(InferenceOptions&)>> changes = {
        [](auto& o) { o.halfPrecision = true; },     [](auto& o) { o.runMode = 1; },
        [](auto& o) { o.parallel = false; },         [](auto& o) { o.samples = 2; },
        [](auto& o) { o.jitterInterpolation = 3; }, [](auto& o) { o.shrinkBeforeJitter = true; },
        [](auto& o) { o.slices = 2; },               [](auto& o) { o.sliceOverlap = 1; },
        [](auto& o) { o.jitterPadMode = 0; },        [](auto& o) { o.maxExtension = 16; },
        [](auto& o) { o.outputScaleNum = 2; },       [](auto& o) { o.outputScaleDen = 2; },
        [](auto& o) { o.outputOrder = orderBchw; },  [](auto& o) { o.outputColor = colorRgb; },
        [](auto& o) { o.seed = 1; },                 [](auto& o) { o.offload = true; },
    };
    // i is captured by value, because the lambdas run after this loop has ended.
    for (int i = 0; i < padInputCount; ++i) changes.push_back([i](auto& o) { o.padInputs[i] = true; });
    // The defaults go in first, so a change that leaves the default hash as it is fails too.
    // Change i is compared with i + 1 earlier hashes: change 2 with the defaults, change 0 and
    // change 1.
    std::vector<NodeHash> seen = {hashOf(InferenceOptions{})};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        InferenceOptions options;
        changes[i](options);
        const NodeHash h = hashOf(options);
        for (const auto& other : seen) EXPECT_NE(h, other) << "change " << i;
        seen.push_back(h);
    }
}

TEST(RunFlags, HashDeviceAndWriteLogsOnly) {
    // Default flags must hash to the value of a NodeHash built without arguments, and
    // deactivatePrerendering must not move them away from it.
    EXPECT_EQ(hashOf(RunFlags{}), NodeHash{});
    RunFlags prerender;
    prerender.deactivatePrerendering = true;
    EXPECT_EQ(hashOf(prerender), NodeHash{});
    RunFlags logs;
    logs.writeLogs = true;
    EXPECT_NE(hashOf(logs), NodeHash{});
    RunFlags cuda;
    cuda.device = deviceCuda;
    const unsigned char expected[] = {1, 0, 0, 0, 0};
    HashState reference;
    hashBytes(expected, 5, reference);
    EXPECT_EQ(hashOf(cuda), NodeHash::of(reference));
}

}  // namespace
}  // namespace quarn
