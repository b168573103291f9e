// "Backend & Performance": declared after the effect's parameters, shown and hidden per host and
// device, read per frame into the run options and flags; and the parameter registry.
#include <string>
#include <utility>

#include "AehostTestSupport.h"
#include "aehost/ParamRegistry.h"
#include "aehost/PluginInstance.h"

namespace aehosttest {
namespace {

using PerfParamsTest = HostLayerTest;

// One expected row of the group. idPosition is the offset from knobs().perfIdBase and is
// independent of the declaration order: the group start is declared first but has position 5,
// while "Hardware Acceleration" follows it with position 0.
struct DeclaredParam {
    PF_ParamIndex index;
    const char* name;
    PF_ParamType type;
    PF_ParamFlags flags;
    PF_ParamValue value;
    std::size_t idPosition;
};

TEST_F(PerfParamsTest, TheGroupFollowsTheEffectsParametersAndIsRegistered) {
    makeHost();
    ASSERT_EQ(host->globalSetup(), PF_Err_NONE);
    ASSERT_EQ(host->paramsSetup(), PF_Err_NONE);
    EXPECT_EQ(host->declaration().numParams, allParamCount);
    // The value column is checked only for checkboxes. Sliders are compared with literals further
    // down, and the group's start and end have no value to compare.
    const DeclaredParam expected[] = {
        {groupStartIndex, "Backend & Performance", PF_Param_GROUP_START, 0, 0, 5},
        {hardwareIndex, "Hardware Acceleration", PF_Param_CHECKBOX, PF_ParamFlag_CANNOT_TIME_VARY, 1, 0},
        {lowerPrecisionIndex, "Use Lower Precision", PF_Param_CHECKBOX, PF_ParamFlag_CANNOT_TIME_VARY, 1, 1},
        {samplesIndex, "Samples", PF_Param_SLIDER, 0, 1, 3},
        {parallelIndex, "Parallel", PF_Param_CHECKBOX, PF_ParamFlag_CANNOT_TIME_VARY, 1, 2},
        {tilesIndex, "Computation Tiles", PF_Param_SLIDER, 0, 1, 4},
        {deactivateIndex, "Deactivate Prerendering", PF_Param_CHECKBOX, PF_ParamFlag_CANNOT_TIME_VARY, 1, 9},
        {writeLogsIndex, "Write logs (slower)", PF_Param_CHECKBOX, PF_ParamFlag_CANNOT_TIME_VARY, 0, 10},
        {groupEndIndex, "", PF_Param_GROUP_END, 0, 0, 6},
    };
    const auto& params = host->composition().params();
    for (const DeclaredParam& p : expected) {
        SCOPED_TRACE(p.name);
        const PF_ParamDef& def = params.def(p.index);
        EXPECT_STREQ(def.name, p.name);
        EXPECT_EQ(def.param_type, p.type);
        EXPECT_EQ(def.flags, p.flags);
        // The id is what ties a parameter to its index: "Samples" gets perfIdBase + 3, and looking
        // that id up in the registry must give samplesIndex, whatever place the parameter has in
        // the declaration.
        const std::int32_t id = knobs().perfIdBase + static_cast<std::int32_t>(p.idPosition);
        EXPECT_EQ(def.uu.id, id);
        EXPECT_EQ(quarn::paramIndex(static_cast<std::int16_t>(id)), p.index);
        if (p.type == PF_Param_CHECKBOX) {
            EXPECT_EQ(def.u.bd.value, p.value);
            EXPECT_EQ(def.u.bd.dephault, p.value);
        }
        if (p.type == PF_Param_SLIDER) {
            // Both sliders of the group share one range, 1 to 16, and start at 1, so a single set
            // of literals serves "Samples" and "Computation Tiles".
            EXPECT_EQ(def.u.sd.value, 1);
            EXPECT_EQ(def.u.sd.dephault, 1);
            EXPECT_EQ(def.u.sd.valid_min, 1);
            EXPECT_EQ(def.u.sd.valid_max, 16);
            EXPECT_EQ(def.u.sd.slider_min, 1);
            EXPECT_EQ(def.u.sd.slider_max, 16);
        }
    }
}

// The registry outlives a single params setup, so running it again meets ids that are already
// there. The group start is declared first in the group, which is why the reported key is
// perfIdBase + 5 and not perfIdBase.
TEST_F(PerfParamsTest, ASecondParamsSetupFailsOnTheFirstRegisteredId) {
    makeHost();
    ASSERT_EQ(host->globalSetup(), PF_Err_NONE);
    ASSERT_EQ(host->paramsSetup(), PF_Err_NONE);
    LogCapture log;
    EXPECT_EQ(host->paramsSetup(), PF_Err_BAD_CALLBACK_PARAM);
    const std::string first = std::to_string(knobs().perfIdBase + 5);
    EXPECT_TRUE(log.has(level::err, "key " + first + " already present"));
    EXPECT_TRUE(log.has(level::err, "key " + first + " already present in param map"));
    EXPECT_EQ(lastDisplayed()->text, supportMessage());
}

TEST_F(PerfParamsTest, FailingAddParamEndsParamsSetupWithItsCode) {
    makeHost();
    ASSERT_EQ(host->globalSetup(), PF_Err_NONE);
    // The last argument is the number of calls let through first: four parameters are added and
    // the fifth call fails.
    host->injectFailure(HostCall::addParam, PF_Err_OUT_OF_MEMORY, 4);
    LogCapture log;
    EXPECT_EQ(host->paramsSetup(), PF_Err_OUT_OF_MEMORY);
    // The 4 in the text is the numeric value of PF_Err_OUT_OF_MEMORY, not the number of parameters
    // added.
    EXPECT_TRUE(log.has(level::err, "Params Setup failed with 4. Return!"));
    // The ids added before the failure stay registered.
    EXPECT_EQ(quarn::paramIndex(static_cast<std::int16_t>(knobs().perfIdBase)), hardwareIndex);
}

// This needs no host or setup: the lookup itself logs the text and throws it as the exception's
// message.
TEST(ParamRegistry, UnknownIdsAreRefusedWithTheirText) {
    LogCapture log;
    try {
        quarn::paramIndex(1037);
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "key 1037 not present in param map");
    }
    EXPECT_TRUE(log.has(level::err, "key 1037 not present in param map"));
}

// The two hosts hide parameters by different calls, so the query must be told which host's record
// of visibility to read.
bool visible(const Host& host, PF_ParamIndex index, HostApp app) {
    return host.composition().params().visible(index, app == HostApp::premiere);
}

// Each change to a value, a knob or the device is followed by updateParamsUI before it is checked,
// since that command re-evaluates the visibility. The steps build on each other and depend on
// their order.
TEST_F(PerfParamsTest, VisibilityFollowsDeviceSamplesAndHost) {
    for (HostApp app : {HostApp::afterEffects, HostApp::premiere}) {
        SCOPED_TRACE(app == HostApp::premiere ? "Premiere" : "After Effects");
        knobs().showSamples = true;
        knobs().showTiles = true;
        makeHost(app);
        beginSession();
        EXPECT_FALSE(visible(*host, hardwareIndex, app));
        EXPECT_FALSE(visible(*host, lowerPrecisionIndex, app));
        EXPECT_TRUE(visible(*host, samplesIndex, app));
        // "Samples" still has its default of 1, and "Parallel" is shown only from 2 samples on, as
        // the next step checks.
        EXPECT_FALSE(visible(*host, parallelIndex, app));
        EXPECT_TRUE(visible(*host, tilesIndex, app));
        EXPECT_EQ(visible(*host, deactivateIndex, app), app == HostApp::premiere);
        EXPECT_FALSE(visible(*host, writeLogsIndex, app));

        host->composition().params().setSlider(samplesIndex, 2);
        ASSERT_EQ(host->updateParamsUI(), PF_Err_NONE);
        EXPECT_TRUE(visible(*host, parallelIndex, app));

        // The slider keeps its value of 2 here, yet "Parallel" disappears together with "Samples":
        // a sample count that cannot be edited does not show it.
        knobs().showSamples = false;
        knobs().showTiles = false;
        ASSERT_EQ(host->updateParamsUI(), PF_Err_NONE);
        EXPECT_FALSE(visible(*host, samplesIndex, app));
        EXPECT_FALSE(visible(*host, parallelIndex, app));
        EXPECT_FALSE(visible(*host, tilesIndex, app));

        // Availability is set on the plugin instance and not on the host, so it is put back to 0
        // by hand before the next host's pass begins.
        quarn::pluginInstance().cudaAvailable = 1;
        ASSERT_EQ(host->updateParamsUI(), PF_Err_NONE);
        EXPECT_TRUE(visible(*host, hardwareIndex, app));
        EXPECT_TRUE(visible(*host, lowerPrecisionIndex, app));
        // "Use Lower Precision" needs both an available CUDA device and the hardware checkbox on.
        // Clearing the checkbox alone hides it.
        host->composition().params().setCheckbox(hardwareIndex, false);
        ASSERT_EQ(host->updateParamsUI(), PF_Err_NONE);
        EXPECT_FALSE(visible(*host, lowerPrecisionIndex, app));
        quarn::pluginInstance().cudaAvailable = 0;
        host->endSession();
        EXPECT_TRUE(noBreaches(*host));
    }
}

// A host call that fails while a parameter is shown or hidden leaves it as it was and reports
// nothing; what the host handed out before the failure is given back.
TEST_F(PerfParamsTest, AFailingVisibilityCallChangesNothingAndGivesEverythingBack) {
    // After Effects hides a parameter in several steps (effect reference, stream, flag), and each
    // step gets its own case. Premiere Pro has a single call.
    const std::pair<HostApp, HostCall> cases[] = {
        {HostApp::afterEffects, HostCall::newEffectRef},
        {HostApp::afterEffects, HostCall::effectStream},
        {HostApp::afterEffects, HostCall::setStreamFlag},
        {HostApp::premiere, HostCall::updateParamUI},
    };
    for (const auto& [app, call] : cases) {
        SCOPED_TRACE(static_cast<int>(call));
        // "Samples" starts out visible and is then asked to hide, so a failed call shows as a
        // parameter that is still visible.
        knobs().showSamples = true;
        makeHost(app);
        beginSession();
        ASSERT_TRUE(visible(*host, samplesIndex, app));
        knobs().showSamples = false;
        host->injectFailure(call, PF_Err_BAD_CALLBACK_PARAM, 0, -1);
        EXPECT_EQ(host->updateParamsUI(), PF_Err_NONE);
        EXPECT_TRUE(visible(*host, samplesIndex, app));
        // The failure is lifted before the session ends, so that teardown runs against a working
        // host and noBreaches judges only what the failed update left behind.
        host->clearFailures();
        host->endSession();
        EXPECT_TRUE(noBreaches(*host));
    }
}

TEST_F(PerfParamsTest, EachFrameReadsTheGroupIntoOptionsAndFlags) {
    for (HostApp app : {HostApp::afterEffects, HostApp::premiere}) {
        makeHost(app);
        beginSession();
        auto& params = host->composition().params();
        // Every value set here differs from its declared default (sliders 1, "Write logs" off, the
        // other checkboxes on), so a parameter that was not read would show up as its default.
        params.setSlider(samplesIndex, 3);
        params.setSlider(tilesIndex, 5);
        params.setCheckbox(parallelIndex, false);
        params.setCheckbox(lowerPrecisionIndex, false);
        params.setCheckbox(writeLogsIndex, true);
        params.setCheckbox(deactivateIndex, false);
        LogCapture log;
        ASSERT_EQ(host->renderFrame(0).err, PF_Err_NONE);
        // The group is split over two structures: samples, tiles (as slices), parallel and
        // precision go to the run options, while logging, prerendering and the device go to the
        // flags.
        EXPECT_EQ(knobs().options.samples, 3);
        EXPECT_EQ(knobs().options.slices, 5);
        EXPECT_FALSE(knobs().options.parallel);
        EXPECT_FALSE(knobs().options.halfPrecision);
        EXPECT_TRUE(knobs().flags.writeLogs);
        EXPECT_FALSE(knobs().flags.deactivatePrerendering);
        // "Hardware Acceleration" is on, but there is no CUDA.
        EXPECT_EQ(knobs().flags.device, quarn::deviceCpu);
        EXPECT_TRUE(log.has(level::info, "run with cpu"));
        host->endSession();
        EXPECT_TRUE(noBreaches(*host));
    }
}

TEST_F(PerfParamsTest, CudaChosenMarksTheFrameForTheGpuInAfterEffects) {
    makeHost();
    beginSession();
    // "Hardware Acceleration" is on by default, so making the device available is enough to choose
    // CUDA.
    quarn::pluginInstance().cudaAvailable = 1;
    LogCapture log;
    const FrameResult frame = host->renderFrame(0);
    EXPECT_TRUE(log.has(level::info, "run with cuda"));
    EXPECT_TRUE(log.has(level::info, "allow true"));
    EXPECT_TRUE(log.has(level::info, "mark for gpu render possible"));
    // The mask keeps the check to this one flag, whatever others the pre-render sets.
    EXPECT_EQ(frame.preRenderFlags & PF_RenderOutputFlag_GPU_RENDER_POSSIBLE, PF_RenderOutputFlag_GPU_RENDER_POSSIBLE);
    EXPECT_EQ(knobs().flags.device, quarn::deviceCuda);

    // The device is still available and chosen, but the effect no longer allows the GPU, and that
    // alone must remove the mark.
    knobs().gpuAllowed = false;
    EXPECT_EQ(host->renderFrame(0).preRenderFlags & PF_RenderOutputFlag_GPU_RENDER_POSSIBLE, 0);
    quarn::pluginInstance().cudaAvailable = 0;
    host->endSession();
    EXPECT_TRUE(noBreaches(*host));
}

TEST_F(PerfParamsTest, AFailedReadEndsTheFrameWithTheHostsCode) {
    for (HostApp app : {HostApp::afterEffects, HostApp::premiere}) {
        makeHost(app);
        beginSession();
        // The first checkout of a frame is the effect's "Action"; the second "Computation Tiles".
        host->injectFailure(HostCall::checkoutParam, PF_Err_OUT_OF_MEMORY, 1);
        LogCapture log;
        const FrameResult frame = host->renderFrame(0);
        // The host's own code comes back unchanged, and the render count of 0 below shows that the
        // frame stopped before the effect rendered.
        EXPECT_EQ(frame.err, PF_Err_OUT_OF_MEMORY);
        EXPECT_TRUE(log.has(level::err, "checkout b perf args failed with 4. Return!"));
        EXPECT_EQ(knobs().renders, 0);
        host->endSession();
        EXPECT_TRUE(noBreaches(*host));
    }
}

}  // namespace
}  // namespace aehosttest
