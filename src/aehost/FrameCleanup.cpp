/*
 * Ends a frame in two steps: its checkouts go back to the host, then the record and its handle are
 * released. The order is fixed because the first step reads the record that the second destroys.
 * finishFrame runs both, and the two functions for failed commands build on it. The null
 * renderArgs left at the end marks the frame as done.
 */
#include "aehost/FrameCleanup.h"

#include <memory>

#include "aehost/FrameCheckouts.h"
#include "aehost/RenderArgs.h"
#include "aehost/ScopedSuite.h"
#include "aehost/Steps.h"
#include "common/Logging.h"
#include "platform/hostapi/PFSuites.h"

namespace quarn {

StepResult cleanupLayerMap(CommandContext* context, bool smart) {
    RenderArgs* frame = context->renderArgs;
    if (!frame) return {};
    const PF_InData* in = context->inData;
    // extra is a PF_SmartRenderExtra only during a smart render, so other commands must pass smart
    // as false and get no callbacks.
    const auto* extra = smart ? static_cast<const PF_SmartRenderExtra*>(context->extra) : nullptr;
    const PF_SmartRenderCallbacks* callbacks = extra ? extra->cb : nullptr;
    if (frame->layers && callbacks)
        for (const auto& entry : *frame->layers) callbacks->checkin_layer_pixels(in->effect_ref, entry.second.checkoutId);
    // Needs the map intact to tell which ids the loop above has already returned, so the delete
    // comes after.
    releaseFrameCheckouts(in, callbacks, frame);
    delete frame->layers;
    frame->layers = nullptr;
    return {};
}

StepResult cleanupArgs(CommandContext* context) {
    RenderArgs* frame = context->renderArgs;
    if (!frame) return {};
    // Owned before the suite is acquired, so a throwing ScopedSuite still frees it; the record's
    // pointer is cleared so that a second call cannot delete it again.
    const std::unique_ptr<EffectArgsBase> effectArgs(frame->effectArgs);
    frame->effectArgs = nullptr;
    ScopedSuite<PF_HandleSuite2> handles(context->inData, context->outData);
    // The record lives in the handle's memory, so its destructor is called by hand before the host
    // takes that memory back.
    frame->~RenderArgs();
    handles->host_dispose_handle(context->renderArgsHandle);
    context->renderArgs = nullptr;
    context->renderArgsHandle = nullptr;
    return {};
}

StepResult finishFrame(CommandContext* context, bool smart) {
    const StepResult layers = runStep("cleanup layer map", [&] { return cleanupLayerMap(context, smart); });
    const StepResult args = runStep("cleanup args", [&] { return cleanupArgs(context); });
    return layers.err != PF_Err_NONE ? layers : args;
}

StepResult discardPreRender(CommandContext* context) {
    if (auto* extra = static_cast<PF_PreRenderExtra*>(context->extra); extra && extra->output)
        extra->output->pre_render_data = nullptr;
    return finishFrame(context, false);
}

void releaseFrameAfterFailure(CommandContext* context, PF_Cmd command) {
    if (!context->renderArgs) return;
    const bool smart = command == PF_Cmd_SMART_RENDER || command == PF_Cmd_SMART_RENDER_GPU;
    try {
        if (command == PF_Cmd_SMART_PRE_RENDER)
            discardPreRender(context);
        else
            finishFrame(context, smart);
    } catch (...) {
        // The command's failure is already decided; what the host did not take back stays lost.
        try {
            // If the layer step threw, the args may not have been reached yet; if they were
            // already released, renderArgs is null and this returns at once.
            cleanupArgs(context);
        } catch (...) {
        }
    }
}

}  // namespace quarn
