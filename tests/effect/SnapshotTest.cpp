/*
 * Renders frames through the test host and checks the EffectArgs that the effect reads from the
 * host's parameters. Commands are dispatched to the probe, whose checkoutArgs copies the arguments
 * into a static that snapshot() returns. The fixture's tests share one session and its parameter
 * values: TearDown puts back only the mode, so a test must reset any other value that later tests
 * rely on. The final test calls the conversion functions without a host.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "aehost/PluginInstance.h"
#include "effect/EffectArgs.h"
#include "effect/EffectParamIds.h"
#include "effect/Velmora.h"
#include "host/session/Host.h"

namespace quarn {
namespace {

using namespace paramid;

// The effect, keeping a copy of every snapshot it takes.
class SnapshotProbe : public Velmora {
public:
    // The base call must come first because it fills the arguments. The copy is made whatever the
    // result, so a checkout with failed reads can be examined too.
    StepResult checkoutArgs(CommandContext* context) const override {
        const StepResult result = Velmora::checkoutArgs(context);
        last.emplace(effectArgsOf(context));
        return result;
    }
    static inline std::optional<EffectArgs> last;
};

SnapshotProbe probe;

}  // namespace

// In this binary the probe is the plug-in object the host layer asks for.
QuarnPlugin& pluginInstance() { return probe; }

namespace {

// One session for the whole suite: the parameter registry is process-wide, so the effect is set
// up once per process.
class Snapshot : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        host::HostOptions options;
        options.pluginPath = std::string(VELMORA_PLUGIN_DIR) + "/Velmora.quarnplugin";
        h = std::make_unique<host::Host>(
            [](PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output, void* extra) {
                return probe.dispatch(cmd, in, out, params, output, extra);
            },
            options);
        h->composition().setLayer(0, host::Image::filled(320, 200, {1.0f, 0.5f, 0.5f, 0.5f}));
        ASSERT_EQ(h->beginSession(), PF_Err_NONE);
    }
    // The breaches are read after endSession() so that those of the set-down commands count as
    // well, and before the host is destroyed.
    static void TearDownTestSuite() {
        EXPECT_EQ(h->endSession(), PF_Err_NONE);
        EXPECT_TRUE(h->breaches().empty()) << h->breaches().describe();
        h.reset();
    }

protected:
    // Takes the value in the host's units: degrees, percent, or a popup choice counted from 1.
    void set(ParamId id, double value) { h->composition().params().setNumber(index(id), value); }
    // Turns an id into the parameter's position in the host's list, from which the tests also
    // derive the expected checkout ids.
    static PF_ParamIndex index(ParamId id) { return h->composition().params().findById(id).value(); }
    // Clearing the copy first makes sure that the result comes from this render. The reference
    // points into the shared copy, so finish with it before the next snapshot(), which destroys
    // what it refers to.
    const EffectArgs& snapshot() {
        SnapshotProbe::last.reset();
        h->renderFrame(0);
        EXPECT_TRUE(SnapshotProbe::last.has_value());
        return *SnapshotProbe::last;
    }
    void TearDown() override {
        // Drops an injected failure that was not used up, so that it can't hit a read of the next
        // test.
        h->clearFailures();
        set(mode, 1);
    }

    static inline std::unique_ptr<host::Host> h;
};

TEST_F(Snapshot, ValuesInThePipelinesUnits) {
    const struct {
        double degrees;
        // Degrees / 360. Whole turns are kept, not wrapped: -720 gives -2, not 0.
        float turns;
    } angles[] = {{0, 0.0f}, {90, 0.25f}, {-720, -2.0f}, {359.5, 359.5f / 360.0f}};
    for (const auto& a : angles) {
        set(noiseOffset, a.degrees);
        EXPECT_FLOAT_EQ(snapshot().noiseOffset, a.turns) << a.degrees;
    }
    set(inputClassInfluence(0), 50);
    set(inputLayerInfluence(0), 12.5);
    set(timestep, 0.75);
    set(contentMultiplicator, -1.25);
    set(noiseSeed, 77);
    const EffectArgs& args = snapshot();
    // Percentages become fractions: 50 / 100 = 0.5, and 12.5 / 100 = 0.125 below.
    EXPECT_FLOAT_EQ(args.classInputs[0].influence, 0.5f);
    EXPECT_FLOAT_EQ(args.layerInputs[0].influence, 0.125f);
    // No test here sets the first class, so this is the parameter's default, as are the other
    // values checked here that are not set above.
    EXPECT_EQ(args.classInputs[0].classId, 948);
    EXPECT_FLOAT_EQ(args.variety, 1.0f);
    EXPECT_FLOAT_EQ(args.textVariety, 1.0f);
    EXPECT_FLOAT_EQ(args.latentDetailNoise, 0.25f);
    EXPECT_FLOAT_EQ(args.timestep, 0.75f);
    EXPECT_FLOAT_EQ(args.contentMultiplicator, -1.25f);
    EXPECT_FLOAT_EQ(args.textContentMultiplicator, 1.0f);
    EXPECT_EQ(args.noiseSeed, 77);
    EXPECT_TRUE(args.normalize);
    EXPECT_EQ(args.numLayers, 2);
}

TEST_F(Snapshot, PopupsMapToZeroBasedChoices) {
    const struct {
        ParamId id;
        int popup;
        // A pointer to member lets one loop check a different field in each row; all the fields
        // must be std::int32_t.
        std::int32_t EffectArgs::*field;
        std::int32_t expected;
    } cases[] = {
        {resolution, 1, &EffectArgs::resolution, 0},       {resolution, 2, &EffectArgs::resolution, 1},
        {resolution, 3, &EffectArgs::resolution, 2},       {scaling, 2, &EffectArgs::scaling, 1},
        {scaling, 3, &EffectArgs::scaling, 2},             {interpolation, 1, &EffectArgs::interpolation, 0},
        {interpolation, 3, &EffectArgs::interpolation, 2}, {blockyInterpolation, 1, &EffectArgs::blocky, 0},
        {blockyInterpolation, 2, &EffectArgs::blocky, 1},  {noiseType, 2, &EffectArgs::customNoise, 1},
        {mode, 4, &EffectArgs::mode, 3},
    };
    for (const auto& c : cases) {
        set(c.id, c.popup);
        EXPECT_EQ(snapshot().*c.field, c.expected) << c.id << " = " << c.popup;
    }
    set(noiseType, 1);
}

TEST_F(Snapshot, InputGroupsReadDependOnTheMode) {
    set(numClasses, 2);
    set(inputClass(1), 17);
    const EffectArgs& generative = snapshot();
    EXPECT_EQ(generative.numClasses, 2);
    EXPECT_EQ(generative.classInputs[1].classId, 17);
    // The checkout id is the parameter's index times 100, so index 7 would give 700. A layer that
    // was not checked out keeps 0.
    EXPECT_EQ(generative.layerInputs[0].layer.checkoutId, index(inputLayer(0)) * 100);
    EXPECT_EQ(generative.layerInputs[1].layer.checkoutId, index(inputLayer(1)) * 100);
    // The count is 2, so the third group is not read and its slot stays zero.
    EXPECT_EQ(generative.classInputs[2].classId, 0);
    EXPECT_EQ(generative.classInputs[2].influence, 0.0f);
    EXPECT_EQ(generative.layerInputs[2].layer.checkoutId, 0);
    EXPECT_EQ(generative.frameLayer0.checkoutId, 0);

    set(mode, 3);  // Frame Interpolation reads no group but both frame layers
    const EffectArgs& frames = snapshot();
    // A group that was read would give the default 948 here, so 0 shows that it was skipped.
    EXPECT_EQ(frames.classInputs[0].classId, 0);
    EXPECT_EQ(frames.frameLayer0.checkoutId, index(frameLayer0) * 100);
    EXPECT_EQ(frames.frameLayer1.checkoutId, index(frameLayer1) * 100);

    set(mode, 4);  // Text-to-Image reads the first group only
    const EffectArgs& text = snapshot();
    EXPECT_EQ(text.classInputs[0].classId, 948);
    // The count is still 2, so it is the mode that leaves the second slot empty.
    EXPECT_EQ(text.classInputs[1].classId, 0);
    EXPECT_EQ(text.frameLayer0.checkoutId, 0);
    set(numClasses, 1);
}

TEST_F(Snapshot, AfterAFailedReadEveryLaterValueIsZero) {
    // The first read ("Mode") fails: the rest keep the values of an all-zero definition. The host
    // sends the Update Params UI it owes first, so its reads don't take the failure.
    ASSERT_EQ(h->updateParamsUI(), PF_Err_NONE);
    // Injected after the pending Update Params UI and before the render, so that the render's own
    // first read takes it.
    h->injectFailure(host::HostCall::checkoutParam, PF_Err_INTERNAL_STRUCT_DAMAGED);
    const EffectArgs& args = snapshot();
    EXPECT_EQ(args.mode, 0);
    // A popup value of 0 matches no choice, and resolution then falls back to 2, while mode above
    // falls back to 0.
    EXPECT_EQ(args.resolution, 2);
    EXPECT_EQ(args.numClasses, 0);
    EXPECT_EQ(args.variety, 0.0f);  // 0 over a zero slider maximum: 0, not NaN
    EXPECT_EQ(args.timestep, 0.0f);
    EXPECT_FALSE(args.normalize);
    // Layers are checked out whatever happened before.
    EXPECT_EQ(args.noiseLayer.checkoutId, index(noiseLayer) * 100);
}

TEST(SnapshotConversions, FractionsAnglesAndCounts) {
    EXPECT_EQ(fractionOf(50.0, 100.0), 0.5f);
    EXPECT_EQ(fractionOf(0.0, 0.0), 0.0f);
    // A zero maximum gives 0 for any value, where a plain division would give infinity.
    EXPECT_EQ(fractionOf(100.0, 0.0), 0.0f);
    // Angles are 16.16 fixed point, so 90 * 65536 is 90 degrees: 90 / 360 = 0.25 turns.
    EXPECT_EQ(turnsFromAngle(90 * 65536), 0.25f);
    EXPECT_EQ(boundedInputCount(-3), 0);
    // Counts are limited to 0 to 100: 100 is still allowed, 101 is cut to 100, and a negative
    // count becomes 0.
    EXPECT_EQ(boundedInputCount(100), 100);
    EXPECT_EQ(boundedInputCount(101), 100);
    EXPECT_EQ(modeFromPopup(0), 0);
    // The mode popup has choices 1 to 4, so 0 and 5 test both sides of the range.
    EXPECT_EQ(modeFromPopup(5), 0);
    EXPECT_EQ(resolutionFromPopup(0), 2);
    EXPECT_EQ(scalingFromPopup(4), 0);
}

}  // namespace
}  // namespace quarn
