/*
 * Answers the host's commands for the effect: describes it, registers its parameters and models,
 * handles its sequence data and renders frames. For a frame, render prepares the JIT and the CUDA
 * context, answers small frames with a copy of the input, and otherwise calls compute, which picks
 * a pipeline by the mode in the EffectArgs snapshot. Text-to-Image depends on mask names and
 * opacities, which are not parameters, so mixGuid adds them to the host's cache key and
 * globalSetup sets the flags that announce this.
 */
#include "effect/Velmora.h"

#include <c10/core/GradMode.h>

#include <cstring>

#include "BuildSettings.h"
#include "aehost/AECallback.h"
#include "aehost/HostApp.h"
#include "aehost/LayerPixels.h"
#include "aehost/Masks.h"
#include "aehost/ParamRegistry.h"
#include "aehost/PluginDirectory.h"
#include "aehost/SuiteHandler.h"
#include "common/Failure.h"
#include "common/Logging.h"
#include "common/NodeHash.h"
#include "effect/EffectArgs.h"
#include "effect/EffectParams.h"
#include "effect/FitToOutput.h"
#include "effect/FrameInterpolationPipeline.h"
#include "effect/GenerativePipeline.h"
#include "effect/ModelCatalogue.h"
#include "effect/NeuralTransitionPipeline.h"
#include "effect/ParamVisibility.h"
#include "effect/TextToImagePipeline.h"
#include "model/JitConfig.h"
#include "model/ModelServer.h"
#include "platform/hostapi/PFSuites.h"
#include "tensor/QuarnTensor.h"

namespace quarn {
namespace {

constexpr const char* aboutTagline = "Generative video from neural networks.";

// Frames smaller than this in either direction are not computed: the input is shown instead.
constexpr std::uint32_t minimumWorkingSize = 64;

StepResult nothing() { return {}; }
bool yes() { return true; }
std::size_t sequenceBytes() { return sizeof(std::int32_t); }

// The frame's size after the host's downsampling, in unsigned 32-bit arithmetic (product first,
// then the truncating division). A zero denominator gives 0, which takes the early out.
std::uint32_t scaled(A_long size, const PF_RationalScale& factor) {
    if (factor.den == 0) return 0;
    // Multiplying first keeps the fraction: 1920 at 1/3 gives 640, while dividing the factor first
    // would give 0. An odd size rounds down, so 1001 at 1/2 gives 500.
    return static_cast<std::uint32_t>(size) * static_cast<std::uint32_t>(factor.num) / factor.den;
}

// Premiere is tested first, so its frames take the first branch whatever framework the context
// names. Elsewhere no GPU framework also takes it, CUDA takes the second, and another framework
// fails the render before any model work starts.
void prepareCudaContext(const CommandContext* context) {
    if (isPremiere(context->inData) || context->gpuFramework == PF_GPU_Framework_NONE) {
        popCudaContexts(true);
    } else if (context->gpuFramework == PF_GPU_Framework_CUDA) {
        popCudaContexts(false);
    } else {
        failWith("gpu framework not know in prepare cuda context");
    }
}

}  // namespace

StepResult Velmora::about(CommandContext* context) const {
    SuiteHandler suites(context->inData->pica_basicP);
    // The text goes straight into the host's fixed-size message buffer, so name, version and
    // tagline together have to fit it. The \r is the line break the host's dialog expects.
    suites.get<PF_ANSICallbacksSuite1>().sprintf(context->outData->return_msg, "%s v%d.%d\r%s", build::pluginName,
                                                  build::versionMajor, build::versionMinor, aboutTagline);
    return {};
}

StepResult Velmora::globalSetup(CommandContext* context) const {
    // Or-ed in, so flags set earlier survive. Without the first flag the host would not know that
    // masks no parameter refers to affect the frame; the second permits the GuidMixInPtr call in
    // mixGuid. The effect's PiPL resource has to declare the same flags.
    context->outData->out_flags2 |=
        PF_OutFlag2_DEPENDS_ON_UNREFERENCED_MASKS | PF_OutFlag2_I_MIX_GUID_DEPENDENCIES;
    logError("unref");
    return {};
}

StepResult Velmora::globalSetdown(CommandContext*) const { return nothing(); }
StepResult Velmora::queryDynamicFlags(CommandContext*) const { return nothing(); }
StepResult Velmora::sequenceSetdown(CommandContext*) const { return nothing(); }

PF_Err Velmora::paramsSetup(CommandContext* context) const {
    PF_InData* in = context->inData;
    const auto& table = effectParamTable();
    for (std::size_t row = 0; row < table.size(); ++row) {
        PF_ParamDef def;
        // The host reads the whole structure, so fields that fillParamDef leaves alone must be
        // zero and not stack leftovers.
        std::memset(&def, 0, sizeof def);
        fillParamDef(table[row], def, in->utils->ansi.strcpy);
        const PF_Err err = in->inter.add_param(in->effect_ref, PF_ParamIndex_APPEND, &def);
        // The first refusal ends the setup, and num_params is then not written.
        if (err != PF_Err_NONE) return err;
        // Index 0 is the effect's input layer, so table row 0 becomes parameter 1, row 1 parameter
        // 2, and so on. Reordering the table therefore changes the registered indices.
        registerParam(table[row].id, static_cast<std::uint16_t>(row + 1));
    }
    // The extra one counts the input layer. effectParamCount has to equal the number of table rows
    // added above.
    context->outData->num_params = effectParamCount + 1;
    return PF_Err_NONE;
}

RenderResult Velmora::compute(CommandContext* context) const {
    // Switches off autograd recording on this thread until compute returns, so the pipelines do
    // not keep intermediate tensors for a backward pass.
    c10::NoGradGuard noGradient;
    EffectArgs& args = effectArgsOf(context);
    switch (args.mode) {
        case modeGenerative: return renderGenerative(context, args);
        case modeNeuralTransition: return renderNeuralTransition(context, args);
        case modeFrameInterpolation: return renderFrameInterpolation(context, args);
        case modeTextToImage: return renderTextToImage(context, args);
        // An unknown mode is not an error here: it yields an empty tensor as the result.
        default: return RenderResult(std::in_place_index<renderResultTensor>, QuarnTensor());
    }
}

StepResult Velmora::updateParamsUI(CommandContext* context) const {
    PerfParamIdList ids{};
    return updateParamVisibility(context, perfParamIds(ids));
}

StepResult Velmora::userChangedParam(CommandContext* context) const { return handleParamChange(context); }

// The buffer must be aligned and large enough for one 32-bit integer, the size that
// sequenceDataSize reports.
StepResult Velmora::initSequenceData(CommandContext*, void* sequenceData) const {
    *static_cast<std::int32_t*>(sequenceData) = initialSequenceValue;
    return {};
}

StepResult Velmora::flatToUnflat(CommandContext*, const void* flat, void* unflat) const {
    std::memcpy(unflat, flat, sizeof(std::int32_t));
    return {};
}

StepResult Velmora::unflatToFlat(CommandContext* context, const void* unflat, void* flat) const {
    // Flat and unflat data have the same four-byte layout, so one copy serves both directions. A
    // change to either layout needs separate conversions and separate sizes.
    return flatToUnflat(context, unflat, flat);
}

StepResult Velmora::checkoutArgs(CommandContext* context) const { return checkoutEffectArgs(context); }

StepResult Velmora::requestTimes(EffectArgsBase*, std::vector<std::int32_t>& offsets) const {
    // Appends to the list without clearing it. The single offset 0 asks for no neighbouring times.
    offsets.push_back(0);
    return {};
}

std::size_t Velmora::argsSize() const { return sizeof(EffectArgs); }

// Overwrites the caller's list and returns that same object, so the reference is valid only as
// long as the caller's list.
PerfParamIdList& Velmora::perfParamIds(PerfParamIdList& ids) const {
    ids = effectPerfParamIds;
    return ids;
}

bool Velmora::returnsExtraPixels() const { return false; }

StepResult Velmora::registerModels(PF_InData* inData) const {
    if (!sharedModelServer) {
        failWith("no model server to register the models with");
    }
    registerCatalogue(*sharedModelServer, pluginDirectory(inData));
    return {};
}

StepResult Velmora::setOutputSize(const PF_CheckoutResult& input, PF_PreRenderExtra* extra, EffectArgsBase*) const {
    // The qualifier is required: inside the class the bare name would find this method and hide
    // the free function.
    return quarn::setOutputSize(input, extra, returnsExtraPixels());
}

bool Velmora::logsPreRenderCommand() const { return yes(); }
bool Velmora::gpuRenderAllowed(CommandContext*) const { return yes(); }
std::size_t Velmora::sequenceDataSize() const { return sequenceBytes(); }
std::size_t Velmora::flatSequenceDataSize() const { return sequenceBytes(); }

RenderResult Velmora::render(CommandContext* context) const {
    configureJit();
    prepareCudaContext(context);
    const PF_InData* in = context->inData;
    const std::uint32_t width = scaled(in->width, in->downsample_x);
    const std::uint32_t height = scaled(in->height, in->downsample_y);
    logDebug("width {}", width);
    logDebug("height {}", height);
    // One short side is enough: 1920 x 100 at half resolution becomes 960 x 50 and shows the
    // input, while exactly 64 x 64 is computed.
    if (width < minimumWorkingSize || height < minimumWorkingSize) {
        logDebug("early out with small resolution");
        copyInputToOutput(context);
        // The pixels are already in the output at this point, so the result only describes that
        // world; without an output it holds a zeroed one.
        return RenderResult(std::in_place_index<renderResultWorld>,
                            context->output ? *context->output : PF_EffectWorld{});
    }
    checkProgress(in);
    RenderResult result = compute(context);
    checkProgress(in);
    return result;
}

void Velmora::mixGuid(CommandContext* context) const {
    HashState state;
    // Render arguments may be absent. The mode is then unknown, no masks are collected and only
    // the initial hash state is mixed in.
    const auto* args = context->renderArgs ? static_cast<const EffectArgs*>(context->renderArgs->effectArgs) : nullptr;
    if (args && args->mode == modeTextToImage) {
        for (const MaskInfo& mask : collectMasks(context)) {
            hashString(mask.name, state);
            hashBytes(&mask.opacity, sizeof mask.opacity, state);
        }
    }
    // The cast holds only during pre-render, when extra points to this structure, so mixGuid must
    // not be called for other commands.
    auto* extra = static_cast<PF_PreRenderExtra*>(context->extra);
    extra->cb->GuidMixInPtr(context->inData->effect_ref, sizeof state.lanes, state.lanes.data());
}

}  // namespace quarn
