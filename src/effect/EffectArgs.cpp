/*
 * Takes the snapshot of the effect's parameters for one frame and converts host values into the
 * units the pipelines use. checkoutEffectArgs hands a new record to the frame's RenderArgs and
 * then fills it through a ParamReader, which remembers the first error of its non-layer reads. The
 * mode and both input counts have to be read before the input groups, because they decide how many
 * groups are read. effectArgsOf later returns that same record.
 */
#include "effect/EffectArgs.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "aehost/CommandContext.h"
#include "aehost/LayerPixels.h"
#include "aehost/ParamRegistry.h"
#include "aehost/RenderArgs.h"
#include "common/Failure.h"
#include "common/Logging.h"
#include "effect/EffectParamIds.h"
#include "effect/PopupChoices.h"
#include "platform/hostapi/HostTypes.h"

namespace quarn {
namespace {

using namespace paramid;

// A whole turn in the host's 16.16 fixed-point degrees.
constexpr double fixedFullTurn = 360.0 * PF_FIXED_ONE;

// Reads the non-layer parameters in order. After the first host error nothing is checked out or
// in again, and every later read sees an all-zero definition.
class ParamReader {
public:
    explicit ParamReader(CommandContext* context) : context_(context), in_(context->inData) {}

    PF_ParamDef read(ParamId id) {
        PF_ParamDef def;
        std::memset(&def, 0, sizeof def);
        if (err_ != PF_Err_NONE) return def;
        const PF_ParamIndex index = paramIndex(id);
        err_ = in_->inter.checkout_param(in_->effect_ref, index, in_->current_time, in_->time_step, in_->time_scale,
                                         &def);
        // A failed checkout is not checked in. The definition is cleared again because the host
        // may have written part of it before failing.
        if (err_ != PF_Err_NONE) {
            logError("checkout of parameter {} failed with {}", id, err_);
            std::memset(&def, 0, sizeof def);
            return def;
        }
        // The copy is taken before the checkin, so the caller's value does not depend on what the
        // host does to def there. A failed checkin still returns the value, but its error stops
        // the later reads.
        const PF_ParamDef value = def;
        err_ = in_->inter.checkin_param(in_->effect_ref, &def);
        if (err_ != PF_Err_NONE) logError("checkin of parameter {} failed with {}", id, err_);
        return value;
    }

    // Each accessor reads the union member of one parameter kind, so the id must belong to a
    // parameter of that kind: integer to a slider, plain and fraction to a float slider.
    std::int32_t integer(ParamId id) { return read(id).u.sd.value; }
    std::int32_t popup(ParamId id) { return read(id).u.pd.value; }
    bool checked(ParamId id) { return read(id).u.bd.value != 0; }
    std::int32_t angle(ParamId id) { return read(id).u.ad.value; }
    float plain(ParamId id) { return static_cast<float>(read(id).u.fs_d.value); }
    // Value and maximum come from one definition. A percent slider at 25 of 100 gives 0.25, while
    // the timestep slider, whose maximum is 1, passes through unchanged.
    float fraction(ParamId id) {
        const PF_ParamDef def = read(id);
        return fractionOf(def.u.fs_d.value, def.u.fs_d.slider_max);
    }

    // Layer parameters are checked out whatever happened before.
    LayerCheckout layer(ParamId id) {
        return checkoutLayerParam(context_, paramIndex(id), in_->current_time, false);
    }

    // Layer checkouts do not change this value.
    PF_Err error() const { return err_; }

private:
    CommandContext* context_;
    PF_InData* in_;
    PF_Err err_ = PF_Err_NONE;
};

// Needs mode, numClasses and numLayers already set. The counts have been clamped by then, so the
// result stays within the record's arrays. Text-to-Image takes the default and reads one group.
std::int32_t inputGroupsRead(const EffectArgs& args) {
    switch (args.mode) {
        case modeGenerative: return args.numClasses;
        case modeNeuralTransition: return args.numLayers;
        case modeFrameInterpolation: return 0;
        default: return 1;
    }
}

}  // namespace

// Popup choices count from one: choice 3 becomes index 2, Frame Interpolation. A value outside the
// list, such as the 0 left by a failed read, becomes Generative.
std::int32_t modeFromPopup(std::int32_t popup) {
    const bool known = popup >= popupchoice::modeGenerative && popup <= popupchoice::modeTextToImage;
    return known ? popup - popupchoice::first : modeGenerative;
}

std::int32_t resolutionFromPopup(std::int32_t popup) {
    switch (popup) {
        case popupchoice::resolutionLow: return 0;
        case popupchoice::resolutionMedium: return 1;
        default: return 2;
    }
}

// "Interpolation" has as many choices as "Scaling", and its index is read the same way.
static_assert(popupchoice::interpolationBicubic == popupchoice::scalingFit);

// An unknown value gives 0, which means Inside for "Scaling" and Nearest for "Interpolation".
std::int32_t scalingFromPopup(std::int32_t popup) {
    const bool known = popup >= popupchoice::scalingInside && popup <= popupchoice::scalingFit;
    return known ? popup - popupchoice::first : 0;
}

float fractionOf(double value, double sliderMax) {
    if (sliderMax == 0.0) return 0.0f;
    return static_cast<float>(value / sliderMax);
}

// 90 degrees arrive as 5898240 and give 0.25. Whole turns are kept, so 450 degrees give 1.25.
float turnsFromAngle(std::int32_t fixedDegrees) {
    return static_cast<float>(static_cast<double>(fixedDegrees) / fixedFullTurn);
}

// The upper bound protects the fixed-size input arrays that the group loop writes to. A count of 0
// is allowed and means that no group is read.
std::int32_t boundedInputCount(std::int32_t count) { return std::clamp(count, 0, maxInputs); }

StepResult checkoutEffectArgs(CommandContext* context) {
    auto* args = new EffectArgs();
    // Owned by the frame's record from here on, whatever fails later.
    context->renderArgs->effectArgs = args;
    ParamReader p(context);

    args->mode = modeFromPopup(p.popup(mode));
    args->customNoise = p.popup(noiseType) == popupchoice::noiseCustomLayer ? 1 : 0;
    args->noiseLayer = p.layer(noiseLayer);
    args->noiseOffset = turnsFromAngle(p.angle(noiseOffset));
    args->noiseSeed = p.integer(noiseSeed);
    args->latentDetailNoise = p.fraction(latentDetailNoise);
    args->variety = p.fraction(variety);
    args->noiseMultiplicator = p.plain(noiseMultiplicator);
    args->noiseAddition = p.plain(noiseAddition);
    args->contentMultiplicator = p.plain(contentMultiplicator);
    args->contentAddition = p.plain(contentAddition);
    args->textVariety = p.fraction(textVariety);
    args->textNoiseMultiplicator = p.plain(textNoiseMultiplicator);
    args->textNoiseAddition = p.plain(textNoiseAddition);
    args->textContentMultiplicator = p.plain(textContentMultiplicator);
    args->textContentAddition = p.plain(textContentAddition);
    args->numClasses = boundedInputCount(p.integer(numClasses));
    args->numLayers = boundedInputCount(p.integer(numLayers));

    const std::int32_t groups = inputGroupsRead(*args);
    // Both the class half and the layer half of a group are read, whichever of the two the mode is
    // about. Entries from `groups` on keep their initial zeros.
    for (std::int32_t i = 0; i < groups; ++i) {
        args->classInputs[i].classId = p.integer(inputClass(i));
        args->classInputs[i].influence = p.fraction(inputClassInfluence(i));
        args->layerInputs[i].layer = p.layer(inputLayer(i));
        args->layerInputs[i].influence = p.fraction(inputLayerInfluence(i));
    }
    // Outside Frame Interpolation these two layers are not checked out, and their members stay
    // default-constructed.
    if (args->mode == modeFrameInterpolation) {
        args->frameLayer0 = p.layer(frameLayer0);
        args->frameLayer1 = p.layer(frameLayer1);
    }

    args->normalize = p.checked(normalize);
    args->blocky = p.popup(blockyInterpolation) == popupchoice::blendBlocky ? 1 : 0;
    args->superresolution = p.checked(superresolution);
    args->automaticKeying = p.checked(automaticKeying);
    args->resolution = resolutionFromPopup(p.popup(resolution));
    args->scaling = scalingFromPopup(p.popup(scaling));
    args->interpolation = scalingFromPopup(p.popup(interpolation));
    args->timestep = p.fraction(timestep);
    // A host error does not end the function early: the remaining conversions run on zeroed
    // definitions, and the error is reported here.
    return StepResult{p.error(), ""};
}

EffectArgs& effectArgsOf(const CommandContext* context) {
    if (!context->renderArgs || !context->renderArgs->effectArgs) {
        failWith("frame has no parameter snapshot");
    }
    // The cast is unchecked. It relies on effectArgs pointing to an EffectArgs, which is what
    // checkoutEffectArgs stores.
    return static_cast<EffectArgs&>(*context->renderArgs->effectArgs);
}

}  // namespace quarn
