/*
 * Lets the tests drive the plug-in framework through an effect whose behaviour they choose.
 * checkoutArgs() stores the parameters in the render arguments, render() notes what it was given,
 * and compute() then returns pixels or throws, depending on the action. What a parameter cannot
 * express comes from knobs(), and what the effect saw goes back there. The effect object itself
 * holds no state, so the single instance from pluginInstance() serves every command.
 * checkoutArgs() must have run before render(), which reads the arguments without checking for
 * them.
 */
#include "TestEffect.h"

#include <cstring>
#include <stdexcept>
#include <variant>

#include "TestKnobs.h"
#include "aehost/AECallback.h"
#include "aehost/CheckoutNode.h"
#include "aehost/LayerPixels.h"
#include "aehost/Masks.h"
#include "aehost/ParamValues.h"
#include "aehost/PerfParams.h"
#include "aehost/PluginDirectory.h"
#include "aehost/PluginInstance.h"
#include "aehost/Rects.h"
#include "aehost/RenderArgs.h"
#include "aehost/SuiteHandler.h"
#include "common/Exceptions.h"
#include "graph/ArithmeticOps.h"
#include "graph/MakeNode.h"
#include "platform/hostapi/PFSuites.h"

namespace aehosttest {

using namespace quarn;

namespace {

// The downcast holds because checkoutArgs() stores a TestEffectArgs in effectArgs. Call this only
// after that step.
TestEffectArgs& argsOf(CommandContext* context) {
    return *static_cast<TestEffectArgs*>(context->renderArgs->effectArgs);
}

std::shared_ptr<NodeOp> checkoutNode(CommandContext* context, LayerCheckout* checkout) {
    return makeCheckoutNode(AECheckoutResultToTensorNodeOp(context, checkout));
}

// The progress callback is a local, so it lives exactly as long as the evaluation that uses it.
// The graph's result holds several parts, and the tensor is taken from the value part.
QuarnTensor evaluate(CommandContext* context, const std::shared_ptr<NodeOp>& node) {
    AECallback progress(context->inData);
    return std::get<nodeResultValueIndex>(node->evaluateGraph(&progress, "test")).toTensor();
}

// Must name exactly the actions for which compute() touches args.layer. An action missing here
// would find a default LayerCheckout, as checkoutArgs() would have skipped the checkout.
bool readsLayer(A_long action) {
    return action == Action::layerParam || action == Action::plainFailure || action == Action::nodeHashes;
}

// The choices are kept by pointer and so must outlive the call, while the name is copied into def.
// Popup values count from 1, so value and default both select the first choice. The id is fixed at
// 1, which leaves room for one such popup.
void addPopup(const PF_InData* in, const char* name, const char* choices, A_short count, PF_ParamDef& def) {
    std::memset(&def, 0, sizeof(def));
    def.param_type = PF_Param_POPUP;
    def.uu.id = 1;
    def.u.pd.value = 1;
    def.u.pd.dephault = 1;
    def.u.pd.num_choices = count;
    def.u.pd.u.namesptr = choices;
    in->utils->ansi.strcpy(def.name, name);
}

}  // namespace

StepResult TestEffect::about(CommandContext* context) const {
    SuiteHandler suites(context->inData->pica_basicP);
    // The text is formatted by the host's own sprintf, straight into return_msg, and begins "Test
    // Effect v1.5". The \r starts a new line in the host's dialog.
    suites.get<PF_ANSICallbacksSuite1>().sprintf(context->outData->return_msg, "%s v%d.%d\r%s", "Test Effect", 1, 5,
                                                 "For the host layer's tests.");
    return {};
}

StepResult TestEffect::globalSetup(CommandContext* context) const {
    // Or-ed in, so flags that are already set survive. The first flag is needed because masks are
    // read without a parameter that refers to them, the second because mixGuid() adds to the
    // frame's GUID.
    context->outData->out_flags2 |= PF_OutFlag2_DEPENDS_ON_UNREFERENCED_MASKS | PF_OutFlag2_I_MIX_GUID_DEPENDENCIES;
    return {};
}

StepResult TestEffect::globalSetdown(CommandContext*) const { return {}; }

PF_Err TestEffect::paramsSetup(CommandContext* context) const {
    // Fails before anything is added, so the host is left with no parameter of this effect.
    if (knobs().paramsSetupErr != PF_Err_NONE) return knobs().paramsSetupErr;
    const PF_InData* in = context->inData;
    PF_ParamDef def;
    // The count must equal the number of entries in actionChoices, and the order of the two
    // add_param calls must match actionIndex and layerIndex: the input layer is 0, this popup 1,
    // the layer 2.
    addPopup(in, "Action", actionChoices, 16, def);
    if (PF_Err err = in->inter.add_param(in->effect_ref, PF_ParamIndex_APPEND, &def)) return err;
    // def is used again, so it is cleared first. Otherwise the popup's fields would be read as
    // those of a layer, since both share the union u.
    std::memset(&def, 0, sizeof(def));
    def.param_type = PF_Param_LAYER;
    def.uu.id = 2;
    def.u.ld.dephault = PF_LayerDefault_NONE;
    in->utils->ansi.strcpy(def.name, "Layer");
    if (PF_Err err = in->inter.add_param(in->effect_ref, PF_ParamIndex_APPEND, &def)) return err;
    context->outData->num_params = effectParamCount;
    return PF_Err_NONE;
}

// An action returns its own result, throws, or breaks out of the switch to the last line, which
// returns the input unchanged. Identity and an unknown action, such as the 0 left when the
// parameter could not be read, take the default and end there too.
RenderResult TestEffect::compute(CommandContext* context) const {
    TestEffectArgs& args = argsOf(context);
    LayerCheckout* input = inputLayerCheckout(context);
    if (!input) throw std::runtime_error("no input layer");
    switch (args.action) {
        case Action::half:
            return evaluate(context, makeNode<MulOp>({checkoutNode(context, input), 0.5}));
        case Action::cancel:
            // Makes the checkout happen before the cancel, so the caller has to unwind with pixels
            // checked out.
            hasLayerPixels(context, *input);
            throw PFInterruptCancelException();
        case Action::outOfMemory: throw PFOutOfMemoryException();
        case Action::message: throw MessageToUserException(messageText);
        case Action::longMessage: throw MessageToUserException(longMessageText);
        case Action::plainFailure:
            hasLayerPixels(context, *input);
            hasLayerPixels(context, args.layer);
            throw std::runtime_error("plain failure");
        case Action::badVariant: {
            // The variant holds an int, so asking for the float throws std::bad_variant_access and
            // the return never yields a tensor.
            std::variant<int, float> value = 1;
            return zeros({1}, orderC, deviceCpu, typeFp32, colorRaw).mulScalar(std::get<float>(value));
        }
        case Action::hostCode: throwSuiteError(PF_Err_SUITE_NOT_ACQUIRED);
        // An int is not derived from std::exception, so a handler for std::exception does not see
        // it and the caller needs a catch-all.
        case Action::unknownThrow: throw 42;
        case Action::layerParam: return evaluate(context, checkoutNode(context, &args.layer));
        case Action::emptyTensor: return QuarnTensor();
        case Action::smallTensor: {
            const QuarnTensor full = evaluate(context, checkoutNode(context, input));
            // Keeps the first row only: 1x4xHxW becomes 1x4x1xW. That is smaller than the output
            // only if the frame has more than one row.
            return QuarnTensor(full.tensor.narrow(2, 0, 1), orderBchw, full.colorFormat);
        }
        // The quarn:: is needed: plain collectMasks would find the enumerator of Action, which is
        // declared in the nearer namespace.
        case Action::collectMasks: knobs().masks = quarn::collectMasks(context); break;
        case Action::nodeHashes:
            // One hash for each entry in the map's own order, then the layer parameter's as the
            // last. They are appended to what earlier renders left, and a test that compares
            // renders has to count from there.
            for (auto& entry : *context->renderArgs->layers)
                knobs().hashes.push_back(checkoutNode(context, &entry.second)->hash());
            knobs().hashes.push_back(checkoutNode(context, &args.layer)->hash());
            break;
        default: break;
    }
    return evaluate(context, checkoutNode(context, input));
}

StepResult TestEffect::updateParamsUI(CommandContext* context) const {
    PerfParamIdList ids{};
    return updatePerfParamsVisibility(context, perfParamIds(ids), knobs().showSamples, knobs().showTiles);
}

StepResult TestEffect::userChangedParam(CommandContext* context) const {
    SuiteHandler suites(context->inData->pica_basicP);
    // The colour is alpha, red, green, blue. The four values differ, so a swapped channel can be
    // seen.
    addLayerMask(context->inData, suites, knobs().newMaskName, AEGP_ColorVal{1.0, 0.5, 0.25, 0.125});
    return {};
}

StepResult TestEffect::queryDynamicFlags(CommandContext*) const { return {}; }

// The buffer must hold sequenceDataSize() bytes, the size of one 32-bit integer. When an error is
// set, it is returned before anything is written. The 42 is what sequenceValues shows after a
// conversion if the data came through whole.
StepResult TestEffect::initSequenceData(CommandContext*, void* sequenceData) const {
    if (knobs().sequenceStepErr != PF_Err_NONE) return {knobs().sequenceStepErr, ""};
    *static_cast<std::int32_t*>(sequenceData) = 42;
    return {};
}

StepResult TestEffect::flatToUnflat(CommandContext*, const void* flat, void* unflat) const {
    if (knobs().sequenceStepErr != PF_Err_NONE) return {knobs().sequenceStepErr, ""};
    std::memcpy(unflat, flat, sizeof(std::int32_t));
    knobs().sequenceValues.push_back(*static_cast<const std::int32_t*>(flat));
    return {};
}

// Both forms are the same four bytes, so the conversion back is the same copy with source and
// destination swapped. It also records the value and obeys the same error knob.
StepResult TestEffect::unflatToFlat(CommandContext* context, const void* unflat, void* flat) const {
    return flatToUnflat(context, unflat, flat);
}

StepResult TestEffect::sequenceSetdown(CommandContext*) const { return {}; }

StepResult TestEffect::checkoutArgs(CommandContext* context) const {
    auto* args = new TestEffectArgs();
    // Stored before the parameters are read, so the render arguments already hold the object if a
    // later step fails.
    context->renderArgs->effectArgs = args;
    PF_ParamDef def;
    if (readParamValue(context, actionIndex, def) == PF_Err_NONE) args->action = def.u.pd.value;
    if (readsLayer(args->action))
        args->layer = checkoutLayerParam(context, layerIndex, context->inData->current_time, false);
    return {};
}

StepResult TestEffect::requestTimes(EffectArgsBase*, std::vector<std::int32_t>& offsets) const {
    offsets.insert(offsets.end(), knobs().offsets.begin(), knobs().offsets.end());
    return {};
}

std::size_t TestEffect::argsSize() const { return sizeof(TestEffectArgs); }

PerfParamIdList& TestEffect::perfParamIds(PerfParamIdList& ids) const {
    // Gives consecutive ids from the base, for example 100, 101, 102, and leaves the last entry
    // out. The -1 then marks the end of the list.
    for (std::size_t i = 0; i + 1 < ids.size(); ++i) ids[i] = knobs().perfIdBase + static_cast<std::int32_t>(i);
    ids[perf::endMark] = -1;
    return ids;
}

bool TestEffect::returnsExtraPixels() const { return knobs().extraPixels; }

StepResult TestEffect::registerModels(PF_InData* inData) const {
    knobs().pluginFolder = pluginDirectory(inData);
    return {knobs().registerModelsErr, ""};
}

StepResult TestEffect::setOutputSize(const PF_CheckoutResult& input, PF_PreRenderExtra* extra, EffectArgsBase*) const {
    // Both rectangles are grown, since the result must lie within the largest result the effect
    // announces.
    rectUnion(input.result_rect, extra->output->result_rect);
    rectUnion(input.max_result_rect, extra->output->max_result_rect);
    return {};
}

bool TestEffect::logsPreRenderCommand() const { return knobs().logsPreRender; }

std::size_t TestEffect::sequenceDataSize() const { return sizeof(std::int32_t); }

std::size_t TestEffect::flatSequenceDataSize() const { return sizeof(std::int32_t); }

RenderResult TestEffect::render(CommandContext* context) const {
    ++knobs().renders;
    knobs().options = context->renderArgs->options;
    // Recorded before the device is changed below, so with forceGpu the tests see the device that
    // gpuRenderAllowed() had set.
    knobs().flags = context->renderArgs->runFlags;
    knobs().checkouts.clear();
    for (const auto& [offset, checkout] : *context->renderArgs->layers)
        knobs().checkouts.push_back({offset, checkout.checkoutId, checkout.time, checkout.result.result_rect});
    // The frame is marked for CUDA, but its tensors have to be computed on the CPU. From here on
    // only the worlds are treated as GPU memory.
    if (knobs().forceGpu) context->renderArgs->runFlags.device = deviceCpu;
    // Bypasses compute() and both progress checks, and hands back the output world itself.
    if (argsOf(context).action == Action::copyInput) {
        copyInputToOutput(context);
        return *context->output;
    }
    checkProgress(context->inData);
    RenderResult result = compute(context);
    checkProgress(context->inData);
    return result;
}

bool TestEffect::gpuRenderAllowed(CommandContext* context) const {
    // More than a query: it also marks the run for CUDA, and render() later turns that back.
    if (knobs().forceGpu) context->renderArgs->runFlags.device = deviceCuda;
    return knobs().gpuAllowed;
}

// Without mixMasks a constant state is mixed in and the GUID depends on nothing extra. With it, a
// change of a mask's name or opacity changes the GUID, so the host does not reuse a cached frame.
// context->extra must be that of a pre-render command.
void TestEffect::mixGuid(CommandContext* context) const {
    HashState state;
    if (knobs().mixMasks)
        for (const MaskInfo& mask : quarn::collectMasks(context)) {
            hashString(mask.name, state);
            hashBytes(&mask.opacity, sizeof(mask.opacity), state);
        }
    const auto* extra = static_cast<PF_PreRenderExtra*>(context->extra);
    extra->cb->GuidMixInPtr(context->inData->effect_ref, sizeof(state.lanes), state.lanes.data());
}

}  // namespace aehosttest

namespace quarn {

QuarnPlugin& pluginInstance() {
    // Built on the first call and kept until the process ends, so the reference stays valid for
    // every command.
    static aehosttest::TestEffect effect;
    return effect;
}

}  // namespace quarn
