/*
 * Keeps the effect controls in step with the selected mode and handles the button that adds a
 * prompt. An update reads four values from the host's parameter array, turns them into a list of
 * show and hide entries without touching the host, and then applies that list entry by entry.
 * Keeping the decision in visibilityPlan apart from the host calls means a new parameter needs
 * only a line there. The button goes a separate way and adds a mask to the layer.
 */
#include "effect/ParamVisibility.h"

#include <string>

#include "aehost/Masks.h"
#include "aehost/ParamRegistry.h"
#include "aehost/PerfParams.h"
#include "aehost/Steps.h"
#include "aehost/SuiteHandler.h"
#include "common/Failure.h"
#include "common/Logging.h"
#include "common/Text.h"
#include "effect/EffectParamIds.h"
#include "platform/hostapi/OutFlags.h"
#include "platform/hostapi/Params.h"

namespace quarn {
namespace {

// The parameter as the host's array holds it now. Update Params UI reads the array directly
// instead of checking the parameter out.
const PF_ParamDef& currentParam(const CommandContext* context, std::int16_t id) {
    // The array is ordered by index, not by parameter id, so each id is translated first. The
    // returned reference points into the host's array and is not a copy.
    const std::uint16_t index = paramIndex(id);
    if (!context->params || !context->params[index]) {
        failWith("parameter {} is missing from the parameter array", id);
    }
    return *context->params[index];
}

// Popups keep their value in `u.pd` and sliders in `u.sd`; the member read must match the
// parameter's type.
VisibilityInputs currentInputs(const CommandContext* context) {
    VisibilityInputs inputs;
    inputs.modePopup = currentParam(context, paramid::mode).u.pd.value;
    inputs.numClasses = currentParam(context, paramid::numClasses).u.sd.value;
    inputs.numLayers = currentParam(context, paramid::numLayers).u.sd.value;
    inputs.noiseTypePopup = currentParam(context, paramid::noiseType).u.pd.value;
    return inputs;
}

// The host's name strings are UTF-16; wide characters here are UTF-32.
std::u16string toUtf16(const wchar_t* text) {
    std::u16string result;
    for (; *text; ++text) {
        const auto c = static_cast<char32_t>(*text);
        if (c < 0x10000) {
            result.push_back(static_cast<char16_t>(c));
        } else {
            // Code points from 0x10000 up need a surrogate pair, with the upper bits in the first
            // unit and the lower ten in the second. U+1F600 leaves 0xF600, which gives 0xD83D and
            // 0xDE00.
            const char32_t v = c - 0x10000;
            result.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        }
    }
    return result;
}

}  // namespace

// Lists hidden parameters as well as shown ones, because a control shown for the previous mode
// stays visible until it is told otherwise. A parameter added for one mode therefore needs an
// entry whatever mode is selected.
std::vector<ParamVisibility> visibilityPlan(const VisibilityInputs& in) {
    const std::int32_t m = in.modePopup;
    const bool generative = m == popupchoice::modeGenerative;
    const bool transition = m == popupchoice::modeNeuralTransition;
    const bool text = m == popupchoice::modeTextToImage;
    const bool noiseModes = generative || text;
    // The popup keeps its value in modes without noise, so this is always combined with noiseModes
    // below.
    const bool customNoise = in.noiseTypePopup == popupchoice::noiseCustomLayer;

    std::vector<ParamVisibility> plan;
    const auto set = [&plan](std::int16_t id, bool visible) { plan.push_back({id, visible}); };

    set(paramid::noiseLayer, customNoise && noiseModes);
    set(paramid::noiseSeed, !customNoise && noiseModes);
    set(paramid::noiseOffset, !customNoise && noiseModes);
    set(paramid::numClasses, generative);
    set(paramid::numLayers, transition);
    // Walks all groups, not just the chosen number, so that lowering the count hides the rest. In
    // Neural Transition with three layers, groups 0 to 2 show their layer and its influence but no
    // class controls, and group 3 onwards is hidden. A count above inputGroupCount simply shows
    // every group.
    for (int i = 0; i < paramid::inputGroupCount; ++i) {
        const bool shown = (generative && i < in.numClasses) || (transition && i < in.numLayers);
        set(paramid::inputGroupStart(i), shown);
        set(paramid::inputClass(i), shown && generative);
        set(paramid::inputClassInfluence(i), shown && generative);
        set(paramid::inputLayer(i), shown && transition);
        set(paramid::inputLayerInfluence(i), shown && transition);
        set(paramid::inputGroupEnd(i), shown);
    }
    set(paramid::normalize, generative);
    set(paramid::resolution, generative);
    set(paramid::variety, generative);
    set(paramid::textVariety, text);
    set(paramid::noiseType, noiseModes);
    set(paramid::noiseMultiplicator, generative);
    set(paramid::noiseAddition, generative);
    set(paramid::contentAddition, generative);
    set(paramid::contentMultiplicator, generative);
    set(paramid::textNoiseMultiplicator, text);
    set(paramid::textNoiseAddition, text);
    set(paramid::textContentAddition, text);
    set(paramid::textContentMultiplicator, text);
    set(paramid::superresolution, generative || transition || text);
    set(paramid::automaticKeying, text);
    set(paramid::latentDetailNoise, transition);
    set(paramid::scaling, noiseModes);
    set(paramid::interpolation, noiseModes);
    set(paramid::blockyInterpolation, transition);
    set(paramid::timestep, m == popupchoice::modeFrameInterpolation);
    set(paramid::frameLayer0, m == popupchoice::modeFrameInterpolation);
    set(paramid::frameLayer1, m == popupchoice::modeFrameInterpolation);
    set(paramid::maskNamesLineStart, text);
    set(paramid::controlLineStart, text);
    set(paramid::addTextInput, text);
    return plan;
}

StepResult updateParamVisibility(CommandContext* context, const PerfParamIdList& perfIds) {
    const VisibilityInputs inputs = currentInputs(context);
    for (const ParamVisibility& entry : visibilityPlan(inputs)) {
        setParamVisible(context->inData, context->outData, context->params, static_cast<std::int16_t>(paramIndex(entry.id)),
                        entry.visible);
    }
    StepResult perf = runStep("vis of perf args",
                              [&] { return updatePerfParamsVisibility(context, perfIds, false, false); });
    // An error here returns before the rerender request below, while the visibility already set
    // stays in place.
    if (perf.err != PF_Err_NONE) return perf;
    // Combined with OR so that flags set earlier in the same call survive.
    if (inputs.modePopup == popupchoice::modeTextToImage) context->outData->out_flags |= PF_OutFlag_FORCE_RERENDER;
    return {};
}

StepResult handleParamChange(CommandContext* context) {
    const auto* changed = static_cast<const PF_UserChangedParamExtra*>(context->extra);
    // `extra` may be null, and the host reports an index rather than an id, hence the conversion
    // before comparing.
    if (!changed || changed->param_index != static_cast<PF_ParamIndex>(paramIndex(paramid::addTextInput))) return {};

    wchar_t wide[64];
    // The size passed is a count of characters, not bytes. The name's 16 characters and the
    // terminator fit in the 64 available.
    copyNarrowToWide(newTextInputName, wide, sizeof wide / sizeof wide[0]);
    SuiteHandler suites(context->inData->pica_basicP);
    // The colour is alpha, red, green and blue, so four times 1.0 is opaque white.
    addLayerMask(context->inData, suites, toUtf16(wide), AEGP_ColorVal{1.0, 1.0, 1.0, 1.0});
    return {};
}

}  // namespace quarn
