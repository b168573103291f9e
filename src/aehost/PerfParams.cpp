#include "aehost/PerfParams.h"

#include <cstring>

#include "aehost/HostApp.h"
#include "aehost/ParamRegistry.h"
#include "aehost/ParamValues.h"
#include "aehost/PluginInstance.h"
#include "aehost/RenderArgs.h"
#include "aehost/ScopeExit.h"
#include "aehost/SuiteHandler.h"
#include "common/Logging.h"
#include "platform/hostapi/AEGPSuites.h"
#include "platform/hostapi/PFSuites.h"

namespace quarn {

namespace {

enum class Kind { groupStart, checkbox, slider, groupEnd };

struct PerfParamRow {
    Kind kind;
    const char* name;
    std::size_t idPosition;
    PF_ParamValue value;  // also the default
};

// In the order the group is added; each row takes the next host index.
constexpr PerfParamRow perfParamRows[] = {
    {Kind::groupStart, "Backend & Performance", perf::groupStart, 0},
    {Kind::checkbox, "Hardware Acceleration", perf::hardwareAcceleration, 1},
    {Kind::checkbox, "Use Lower Precision", perf::useLowerPrecision, 1},
    {Kind::slider, "Samples", perf::samples, 1},
    {Kind::checkbox, "Parallel", perf::parallel, 1},
    {Kind::slider, "Computation Tiles", perf::computationTiles, 1},
    {Kind::checkbox, "Deactivate Prerendering", perf::deactivatePrerendering, 1},
    {Kind::checkbox, "Write logs (slower)", perf::writeLogs, 0},
    {Kind::groupEnd, "", perf::groupEnd, 0},
};

constexpr PF_ParamValue sliderMin = 1;
constexpr PF_ParamValue sliderMax = 16;

void fillDef(const PerfParamRow& row, std::int32_t id, const PF_InData* in, PF_ParamDef& def) {
    std::memset(&def, 0, sizeof(def));
    def.uu.id = id;
    switch (row.kind) {
        case Kind::groupStart: def.param_type = PF_Param_GROUP_START; break;
        case Kind::groupEnd: def.param_type = PF_Param_GROUP_END; break;
        case Kind::checkbox:
            def.param_type = PF_Param_CHECKBOX;
            def.flags = PF_ParamFlag_CANNOT_TIME_VARY;
            def.u.bd.value = row.value;
            def.u.bd.dephault = static_cast<PF_Boolean>(row.value);
            def.u.bd.u.nameptr = "";
            break;
        case Kind::slider:
            def.param_type = PF_Param_SLIDER;
            def.u.sd.value = row.value;
            def.u.sd.dephault = row.value;
            def.u.sd.valid_min = sliderMin;
            def.u.sd.valid_max = sliderMax;
            def.u.sd.slider_min = sliderMin;
            def.u.sd.slider_max = sliderMax;
            break;
    }
    in->utils->ansi.strcpy(def.name, row.name);
}

PF_ParamIndex indexOf(const PerfParamIdList& ids, std::size_t position) {
    return paramIndex(static_cast<std::int16_t>(ids[position]));
}

// The checked value of a checkbox (a failed read counts as unchecked); the code of the read.
PF_Err readChecked(CommandContext* context, const PerfParamIdList& ids, std::size_t position, bool& checked) {
    PF_ParamDef def;
    const PF_Err err = readParamValue(context, indexOf(ids, position), def);
    checked = def.u.bd.value != 0;
    return err;
}

PF_Err readSlider(CommandContext* context, const PerfParamIdList& ids, std::size_t position, std::int32_t& value) {
    PF_ParamDef def;
    const PF_Err err = readParamValue(context, indexOf(ids, position), def);
    value = def.u.sd.value;
    return err;
}

void setStreamHidden(PF_InData* inData, std::int16_t index, bool hidden) {
    SuiteHandler suites(inData->pica_basicP);
    const auto& pfInterface = suites.get<AEGP_PFInterfaceSuite1>();
    const auto& streams = suites.get<AEGP_StreamSuite10>();
    const auto& dynamicStreams = suites.get<AEGP_DynamicStreamSuite2>();
    const auto& effects = suites.get<AEGP_EffectSuite2>();

    AEGP_EffectRefH effect = nullptr;
    if (pfInterface.AEGP_GetNewEffectForEffect(inData->effect_ref, &effect) != A_Err_NONE) return;
    ScopeExit disposeEffect([&] {
        if (effect) effects.AEGP_DisposeEffect(effect);
    });
    AEGP_StreamRefH stream = nullptr;
    if (streams.AEGP_GetNewEffectStreamByIndex(effect, index, &stream) != A_Err_NONE) return;
    ScopeExit disposeStream([&] {
        if (stream) streams.AEGP_DisposeStream(stream);
    });
    dynamicStreams.AEGP_SetDynamicStreamFlag(stream, AEGP_DynStreamFlag_HIDDEN, false, hidden);
}

}  // namespace

StepResult handleParamsSetup(const QuarnPlugin& plugin, CommandContext* context) {
    const PF_Err effectErr = plugin.paramsSetup(context);
    if (effectErr != PF_Err_NONE) return {effectErr, ""};
    PerfParamIdList ids{};
    plugin.perfParamIds(ids);
    auto index = static_cast<std::uint16_t>(context->outData->num_params - 1);
    const PF_Err err = addPerfParams(context, index, ids);
    if (err != PF_Err_NONE) return {err, ""};
    context->outData->num_params = index + 1;
    return {};
}

PF_Err addPerfParams(CommandContext* context, std::uint16_t& index, const PerfParamIdList& ids) {
    const PF_InData* in = context->inData;
    for (const PerfParamRow& row : perfParamRows) {
        ++index;
        const std::int32_t id = ids[row.idPosition];
        PF_ParamDef def;
        fillDef(row, id, in, def);
        const PF_Err err = in->inter.add_param(in->effect_ref, PF_ParamIndex_APPEND, &def);
        if (err != PF_Err_NONE) return err;
        registerParam(static_cast<std::int16_t>(id), index);
    }
    return PF_Err_NONE;
}

StepResult updatePerfParamsVisibility(CommandContext* context, const PerfParamIdList& ids, bool showSamples,
                                      bool showTiles) {
    PF_InData* in = context->inData;
    PF_OutData* out = context->outData;
    PF_ParamDef** params = context->params;
    const bool cuda = pluginInstance().cudaAvailable != 0;
    auto show = [&](std::size_t position, bool visible) {
        setParamVisible(in, out, params, static_cast<std::int16_t>(indexOf(ids, position)), visible);
    };

    show(perf::hardwareAcceleration, cuda);
    bool accelerated = false;
    readChecked(context, ids, perf::hardwareAcceleration, accelerated);
    show(perf::useLowerPrecision, accelerated && cuda);
    show(perf::samples, showSamples);
    const PF_ParamIndex samplesIndex = indexOf(ids, perf::samples);
    const bool severalSamples = params && params[samplesIndex] && params[samplesIndex]->u.sd.value > 1;
    show(perf::parallel, showSamples && severalSamples);
    show(perf::computationTiles, showTiles);
    if (!isPremiere(in)) show(perf::deactivatePrerendering, false);
    show(perf::writeLogs, false);
    return {};
}

void setParamVisible(PF_InData* inData, PF_OutData*, PF_ParamDef** params, std::int16_t index, bool visible) {
    if (!isPremiere(inData)) {
        setStreamHidden(inData, index, !visible);
        return;
    }
    if (!params || !params[index]) return;
    PF_ParamDef copy = *params[index];
    if (visible)
        copy.ui_flags &= ~PF_PUI_INVISIBLE;
    else
        copy.ui_flags |= PF_PUI_INVISIBLE;
    SuiteHandler suites(inData->pica_basicP);
    suites.get<PF_ParamUtilsSuite3>().PF_UpdateParamUI(inData->effect_ref, index, &copy);
}

StepResult checkoutPerfArgs(CommandContext* context, const PerfParamIdList& ids) {
    InferenceOptions& options = context->renderArgs->options;
    options = InferenceOptions{};
    bool parallel = false, half = false;
    PF_Err err = readSlider(context, ids, perf::computationTiles, options.slices);
    if (err == PF_Err_NONE) err = readSlider(context, ids, perf::samples, options.samples);
    if (err == PF_Err_NONE) {
        err = readChecked(context, ids, perf::parallel, parallel);
        options.parallel = parallel;
    }
    if (err == PF_Err_NONE) {
        err = readChecked(context, ids, perf::useLowerPrecision, half);
        options.halfPrecision = half;
    }
    return {err, ""};
}

StepResult checkoutCommonArgs(CommandContext* context, const PerfParamIdList& ids) {
    RunFlags& flags = context->renderArgs->runFlags;
    flags = RunFlags{};
    bool accelerated = false;
    PF_Err err = readChecked(context, ids, perf::hardwareAcceleration, accelerated);
    if (err != PF_Err_NONE) return {err, ""};
    if (accelerated && pluginInstance().cudaAvailable) {
        flags.device = deviceCuda;
        logInfo("run with cuda");
    } else {
        logInfo("run with cpu");
        flags.device = deviceCpu;
    }
    err = readChecked(context, ids, perf::deactivatePrerendering, flags.deactivatePrerendering);
    if (err == PF_Err_NONE) err = readChecked(context, ids, perf::writeLogs, flags.writeLogs);
    return {err, ""};
}

}  // namespace quarn
