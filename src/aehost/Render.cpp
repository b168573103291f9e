/*
 * Renders a frame and closes it. handleSmartRender picks up the record that pre-render left in a
 * host handle, while handleRender builds the record itself with the same two checkout functions.
 * Both then go through renderAndPost, which writes a tensor result into the output world, and end
 * with finishFrame, whose flag is true only for Smart Render.
 */
#include "aehost/Render.h"

#include <utility>

#include "aehost/FrameCleanup.h"
#include "aehost/HostApp.h"
#include "aehost/LayerPixels.h"
#include "aehost/PreRender.h"
#include "aehost/RenderArgs.h"
#include "aehost/Steps.h"
#include "aehost/SuiteHandler.h"
#include "aehost/WorldConversion.h"
#include "common/Failure.h"
#include "common/Logging.h"
#include "platform/hostapi/PFSuites.h"

namespace quarn {

namespace {

// The effect's render and render post; a failing render post is reported at warn and changes
// nothing else.
void renderAndPost(const QuarnPlugin& plugin, CommandContext* context) {
    // The render returns no error code: a failure is thrown, which skips render post and the
    // caller's finishFrame.
    RenderResult result = plugin.render(context);
    runRenderStep("render post", [&] { return renderPost(std::move(result), context); });
}

// A downsample of 1/2 counts as a preview (1 < 2), full resolution 1/1 does not. The cast gives
// both sides the same unsigned type.
bool isPreviewEarlyOut(const CommandContext* context) {
    const PF_InData* in = context->inData;
    return isPremiere(in) && context->renderArgs->runFlags.deactivatePrerendering &&
           static_cast<A_u_long>(in->downsample_x.num) < in->downsample_x.den;
}

PF_Err copyInputWithHost(CommandContext* context) {
    const LayerCheckout* input = inputLayerCheckout(context);
    if (!input || !input->world || !context->output) {
        logError("no input pixels to copy");
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    const PF_InData* in = context->inData;
    return in->utils->copy(in->effect_ref, input->world, context->output, nullptr, nullptr);
}

}  // namespace

StepResult handleSmartRender(const QuarnPlugin& plugin, CommandContext* context) {
    const auto* extra = static_cast<const PF_SmartRenderExtra*>(context->extra);
    if (!extra || !extra->input || !extra->input->pre_render_data) {
        failWith("smart render without pre-render data");
    }
    {
        // The braces end the suite handler's life before the render starts; the record stays
        // locked beyond them.
        SuiteHandler suites(context->inData->pica_basicP);
        context->renderArgsHandle = static_cast<PF_Handle>(extra->input->pre_render_data);
        context->renderArgs =
            static_cast<RenderArgs*>(suites.get<PF_HandleSuite2>().host_lock_handle(context->renderArgsHandle));
    }
    if (!context->renderArgs) {
        failWith("could not lock render args");
    }
    renderAndPost(plugin, context);
    return finishFrame(context, true);
}

StepResult handleRender(const QuarnPlugin& plugin, CommandContext* context) {
    StepResult result = runStep("checkout user args", [&] { return checkoutUserArgs(plugin, context); });
    if (result.err == PF_Err_NONE)
        result = runStep("checkout input layer", [&] { return checkoutInputLayer(plugin, context); });
    // The result of finishFrame is dropped here so that the host gets the code of the step that
    // failed first.
    if (result.err != PF_Err_NONE) {
        finishFrame(context, false);
        return result;
    }
    if (isPreviewEarlyOut(context)) {
        const PF_Err copied = copyInputWithHost(context);
        logDebug("early out on preview");
        const StepResult finished = finishFrame(context, false);
        // The frame is finished even when the copy failed, and the copy's error then takes
        // precedence over the clean-up's result.
        return copied != PF_Err_NONE ? StepResult{copied, ""} : finished;
    }
    renderAndPost(plugin, context);
    return finishFrame(context, false);
}

StepResult renderPost(RenderResult result, CommandContext* context) {
    // For a world result get_if gives null, and the function reports success without touching the
    // output.
    if (auto* tensor = std::get_if<renderResultTensor>(&result)) return writeTensorToOutput(std::move(*tensor), context);
    return {};
}

StepResult writeTensorToOutput(QuarnTensor tensor, CommandContext* context) {
    // Must come before tensorToWorld: context->output is read only once this checkout has
    // succeeded.
    const StepResult output = runStep("checkout output", [&] { return checkoutOutput(context); });
    if (output.err != PF_Err_NONE) return output;
    return tensorToWorld(std::move(tensor), context->output, context);
}

}  // namespace quarn
