/*
 * Gets the pixels of checked-out layers and of the output, and copies one into the other on the
 * CPU or through CUDA. Layers of a smart render arrive without pixels, so copyLayerToOutput first
 * fills the source with checkoutLayerPixels and then the target with obtainOutput. Both return
 * early once their pixels are there, which lets copyInputToOutput also serve after a render that
 * failed part of the way. Failures found here leave as exceptions, not as codes in the StepResult.
 */
#include "aehost/LayerPixels.h"

#include <algorithm>
#include <exception>

#include "aehost/CheckoutLayer.h"
#include "aehost/FrameCheckouts.h"
#include "aehost/RenderArgs.h"
#include "aehost/ScopedSuite.h"
#include "aehost/Steps.h"
#include "common/Exceptions.h"
#include "common/Failure.h"
#include "common/Logging.h"
#include "platform/cuda/CudaCopy.h"
#include "platform/hostapi/PFSuites.h"

namespace quarn {

namespace {

// The cast holds only while extra is a PF_SmartRenderExtra, so callers first check that pixels or
// an output are still needed.
const PF_SmartRenderCallbacks& smartCallbacks(CommandContext* context) {
    const auto* extra = static_cast<const PF_SmartRenderExtra*>(context->extra);
    if (!extra || !extra->cb) failWith("layer pixels outside a smart render");
    return *extra->cb;
}

void obtainOutput(CommandContext* context) {
    // The input pixels are obtained before the output, even when the caller asks only for the
    // output.
    if (LayerCheckout* input = inputLayerCheckout(context)) checkoutLayerPixels(*input, context);
    // Already set for a plain Render and after an earlier checkout; going on would need callbacks
    // that a plain Render does not have.
    if (context->output) return;
    const PF_Err err = smartCallbacks(context).checkout_output(context->inData->effect_ref, &context->output);
    if (err != PF_Err_NONE) {
        logError("{}", err);
        failWith("checkout output failed");
    }
}

// GPU worlds: the overlap of both, row by row with each world's own stride.
void copyGpuWorld(CommandContext* context, PF_EffectWorld* source, PF_EffectWorld* target) {
    ScopedSuite<PF_GPUDeviceSuite1> gpu(context->inData, context->outData);
    void* from = nullptr;
    void* to = nullptr;
    if (gpu->GetGPUWorldData(context->inData->effect_ref, source, &from) != PF_Err_NONE || !from)
        failWith("could not get input gpu world memory");
    if (gpu->GetGPUWorldData(context->inData->effect_ref, target, &to) != PF_Err_NONE || !to)
        failWith("could not get output gpu world memory");
    constexpr std::size_t pixelBytes = 16;
    // A row never exceeds what either stride can hold. For a source 1920 wide with 30720 bytes a
    // row and a target 1900 wide with 30464, the limits are 1920, 1900, 1920 and 1904, so 1900
    // pixels or 30400 bytes are copied.
    const A_long width = std::min({source->width, target->width, source->rowbytes / 16, target->rowbytes / 16});
    const A_long height = std::min(source->height, target->height);
    if (width <= 0 || height <= 0) return;
    for (A_long y = 0; y < height; ++y) {
        // Rows are copied singly because the two strides may differ; target bytes beyond the
        // copied width stay as they were.
        const int err = cudaCopyDeviceToDevice(static_cast<unsigned char*>(to) + static_cast<std::size_t>(y) * target->rowbytes,
                                               static_cast<const unsigned char*>(from) +
                                                   static_cast<std::size_t>(y) * source->rowbytes,
                                               static_cast<std::size_t>(width) * pixelBytes);
        if (err != 0) {
            logError("{}", err);
            failWith("cuda copy error");
        }
    }
}

}  // namespace

LayerCheckout* inputLayerCheckout(CommandContext* context) {
    if (!context->renderArgs || !context->renderArgs->layers) return nullptr;
    auto found = context->renderArgs->layers->find(0);
    return found == context->renderArgs->layers->end() ? nullptr : &found->second;
}

void checkoutLayerPixels(LayerCheckout& checkout, CommandContext* context) {
    if (!checkout.smart) return;
    logTrace("fill pixels from smartrender");
    if (checkout.world && checkout.world->data) {
        logDebug("layer pixels already checked out");
        return;
    }
    if (!checkout.world) logDebug("checkout result has empty world...");
    logDebug("world adress: {}", static_cast<const void*>(checkout.world));
    const PF_Err err = smartCallbacks(context).checkout_layer_pixels(context->inData->effect_ref, checkout.checkoutId,
                                                                      &checkout.world);
    switch (err) {
        case PF_Err_NONE:
            // Noted only after success, so the frame's end does not check in an id the host
            // refused.
            if (context->renderArgs) notePixelCheckout(context->renderArgs, checkout.checkoutId);
            logDebug("world adress after checkout: {}", static_cast<const void*>(checkout.world));
            logDebug("checked out layer pixels");
            if (checkout.world) logTrace("size: {} {}", checkout.world->width, checkout.world->height);
            return;
        case PF_Interrupt_CANCEL:
            logError("want to cancel...");
            logError("throw interrupt");
            // This type and the out-of-memory one below have their own catch clauses in dispatch,
            // which return the matching code without copying the input.
            throw PFInterruptCancelException();
        case PF_Err_OUT_OF_MEMORY: throw PFOutOfMemoryException();
        default:
            logError("{}", err);
            failWith("unknown checkout exception");
    }
}

bool hasLayerPixels(CommandContext* context, LayerCheckout& checkout) {
    checkoutLayerPixels(checkout, context);
    // A world still null after a checkout that did not throw, as for a parameter without pixels,
    // gives false; a failed checkout throws instead.
    return checkout.world != nullptr;
}

StepResult checkoutOutput(CommandContext* context) {
    obtainOutput(context);
    return {};
}

StepResult copyLayerToOutput(CommandContext* context, LayerCheckout& checkout) {
    checkoutLayerPixels(checkout, context);
    logStepStart("checkout output");
    obtainOutput(context);
    logStepEnd("checkout output", {});
    if (!checkout.world) failWith("layer to copy has no pixels");
    if (!context->output) failWith("no output world to copy into");
    switch (context->gpuFramework) {
        case PF_GPU_Framework_NONE:
            // The two null rectangles select the whole of both worlds.
            if (context->inData->utils->copy(context->inData->effect_ref, checkout.world, context->output, nullptr,
                                             nullptr) != PF_Err_NONE)
                failWith("error during pf_copy");
            break;
        case PF_GPU_Framework_CUDA: copyGpuWorld(context, checkout.world, context->output); break;
        default:
            logError("{}", context->gpuFramework);
            failWith("framework not known");
    }
    return {};
}

StepResult copyInputToOutput(CommandContext* context) {
    LayerCheckout* input = inputLayerCheckout(context);
    // No frame record, or no entry for the input, means there is nothing to copy, which is
    // reported as success.
    if (!input) return {};
    return copyLayerToOutput(context, *input);
}

// The id handed to the host follows from the index: parameter 3 is checked out as 300.
LayerCheckout checkoutLayerParam(CommandContext* context, PF_ParamIndex index, std::int32_t time, bool wholeLayer) {
    return checkoutLayer(context, index, layerParamCheckoutId(index), time,
                         static_cast<PF_PreRenderExtra*>(context->extra), wholeLayer);
}

}  // namespace quarn
