/*
 * Supplies the single plugin object, with its effect methods routed to concrete pipelines. A
 * render picks its pipeline from the mode in the context's arguments, and a mode without a case
 * here falls back to the base class. Parameter events skip that choice and go straight to free
 * functions.
 */
#include <c10/core/GradMode.h>

#include "aehost/PluginInstance.h"
#include "effect/EffectArgs.h"
#include "effect/FrameInterpolationPipeline.h"
#include "effect/NeuralTransitionPipeline.h"
#include "effect/ParamVisibility.h"
#include "effect/TextToImagePipeline.h"
#include "effect/Velmora.h"

namespace quarn {
namespace {

class WiredVelmora : public Velmora {
public:
    RenderResult compute(CommandContext* context) const override {
        // Gradient recording stays off on this thread until the return, whichever branch runs, the
        // base class one included.
        c10::NoGradGuard noGradient;
        EffectArgs& args = effectArgsOf(context);
        switch (args.mode) {
            case modeNeuralTransition: return renderNeuralTransition(context, args);
            case modeFrameInterpolation: return renderFrameInterpolation(context, args);
            case modeTextToImage: return renderTextToImage(context, args);
            default: return Velmora::compute(context);
        }
    }
    StepResult updateParamsUI(CommandContext* context) const override {
        PerfParamIdList ids{};
        return updateParamVisibility(context, perfParamIds(ids));
    }
    StepResult userChangedParam(CommandContext* context) const override { return handleParamChange(context); }
};

WiredVelmora velmora;

}  // namespace

QuarnPlugin& pluginInstance() { return velmora; }

}  // namespace quarn
