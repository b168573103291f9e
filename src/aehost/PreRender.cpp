/*
 * Gathers what a frame's render needs before it starts. checkoutUserArgs creates the frame's
 * record in a host handle and fills it; checkoutInputLayer then uses the record's effect arguments
 * to learn which times to check out, so it must come second. handleSmartPreRender runs both, hands
 * the handle to the host and decides on the GPU flag. The first step with a non-zero code ends the
 * sequence.
 */
#include "aehost/PreRender.h"

#include <new>
#include <vector>

#include "aehost/CheckoutLayer.h"
#include "aehost/FrameCleanup.h"
#include "aehost/HostApp.h"
#include "aehost/LayerCheckout.h"
#include "aehost/PerfParams.h"
#include "aehost/RenderArgs.h"
#include "aehost/Steps.h"
#include "aehost/SuiteHandler.h"
#include "common/Failure.h"
#include "common/Logging.h"
#include "platform/hostapi/PFSuites.h"

namespace quarn {

namespace {

// The handle is left locked because context->renderArgs points straight into its memory. Both
// context fields are set only once the memory is there, so a failed allocation leaves them
// unchanged.
StepResult newFrameRecord(CommandContext* context) {
    SuiteHandler suites(context->inData->pica_basicP);
    const auto& handles = suites.get<PF_HandleSuite2>();
    PF_Handle handle = handles.host_new_handle(sizeof(RenderArgs));
    void* memory = handle ? handles.host_lock_handle(handle) : nullptr;
    if (!memory) {
        handles.host_dispose_handle(handle);
        logError("could not allocate render args");
        return {PF_Err_OUT_OF_MEMORY, ""};
    }
    context->renderArgsHandle = handle;
    context->renderArgs = new (memory) RenderArgs();
    return {};
}

// The caller runs this before the record is made, so a bad extra record leaves nothing to discard.
// failWith must not return, since `extra` is dereferenced right after it.
PF_PreRenderExtra& preRenderExtra(CommandContext* context) {
    auto* extra = static_cast<PF_PreRenderExtra*>(context->extra);
    if (!extra || !extra->input || !extra->output) {
        failWith("pre-render without its extra record");
    }
    return *extra;
}

}  // namespace

StepResult checkoutUserArgs(const QuarnPlugin& plugin, CommandContext* context) {
    const StepResult made = newFrameRecord(context);
    if (made.err != PF_Err_NONE) return made;
    StepResult result = runStep("args checkout", [&] { return plugin.checkoutArgs(context); });
    if (result.err != PF_Err_NONE) return result;
    // The effect names its parameter ids once, and the performance and common checkouts both read
    // that list.
    PerfParamIdList ids{};
    plugin.perfParamIds(ids);
    result = runStep("checkout b perf args", [&] { return checkoutPerfArgs(context, ids); });
    if (result.err != PF_Err_NONE) return result;
    return runStep("checkout common args", [&] { return checkoutCommonArgs(context, ids); });
}

StepResult checkoutInputLayer(const QuarnPlugin& plugin, CommandContext* context) {
    RenderArgs& frame = *context->renderArgs;
    // The map joins the record before the first step that can fail, so an early return leaves it
    // with its owner.
    frame.layers = new LayerMap();
    std::vector<std::int32_t> offsets;
    const StepResult times = runStep("request times", [&] { return plugin.requestTimes(frame.effectArgs, offsets); });
    if (times.err != PF_Err_NONE) return times;
    const bool premiere = isPremiere(context->inData);
    auto* extra = static_cast<PF_PreRenderExtra*>(context->extra);
    for (const std::int32_t offset : offsets) {
        const std::int32_t time = requestedTime(context->inData, offset, true);
        LayerCheckout checkout =
            checkoutLayer(context, 0, inputCheckoutId(offset), time, extra, plugin.returnsExtraPixels());
        // Only the current time shapes the output: offsets -1, 0 and 1 cause three checkouts, but
        // setOutputSize sees the second alone. It is not called at all when the effect leaves out
        // offset 0.
        if (!premiere && offset == 0) {
            const StepResult size = runStep("set output size", [&] {
                return plugin.setOutputSize(checkout.result, extra, frame.effectArgs);
            });
            if (size.err != PF_Err_NONE) return size;
        }
        (*frame.layers)[offset] = checkout;
    }
    return {};
}

StepResult handleSmartPreRender(const QuarnPlugin& plugin, CommandContext* context) {
    PF_PreRenderExtra& extra = preRenderExtra(context);
    const StepResult args = runStep("checkout user args", [&] { return checkoutUserArgs(plugin, context); });
    if (args.err != PF_Err_NONE) {
        discardPreRender(context);
        return args;
    }
    // No delete callback: the Smart Render of the same frame releases the record.
    extra.output->pre_render_data = context->renderArgsHandle;
    const StepResult input = runStep("checkout input layer", [&] { return checkoutInputLayer(plugin, context); });
    if (input.err != PF_Err_NONE) {
        discardPreRender(context);
        return input;
    }
    // Asked whatever device is chosen, so the answer is logged for each frame that gets this far.
    const bool allowed = plugin.gpuRenderAllowed(context);
    logInfo("allow {}", allowed);
    // The CUDA device, a host other than Premiere Pro and the effect's consent are all required.
    // The flag is or-ed in to keep those already set, for instance by setOutputSize, which
    // receives the same extra record.
    if (context->renderArgs->runFlags.device == deviceCuda && !isPremiere(context->inData) && allowed) {
        extra.output->flags |= PF_RenderOutputFlag_GPU_RENDER_POSSIBLE;
        logInfo("mark for gpu render possible");
    }
    plugin.mixGuid(context);
    return {};
}

}  // namespace quarn
