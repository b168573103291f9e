#include "aehost/WorldConversion.h"

#include <ATen/core/Tensor.h>

#include <exception>

#include "aehost/LayerPixels.h"
#include "aehost/RenderArgs.h"
#include "aehost/ScopedSuite.h"
#include "aehost/WorldPixels.h"
#include "common/Failure.h"
#include "common/Logging.h"
#include "platform/hostapi/PFSuites.h"

namespace quarn {

namespace {

void requireWorld(const PF_EffectWorld* world) {
    if (!world) failWith("no world to convert (no layer chosen?)");
}

void* gpuWorldMemory(CommandContext* context, PF_EffectWorld* world, const ScopedSuite<PF_GPUDeviceSuite1>& suite,
                     const char* failure) {
    void* data = nullptr;
    if (suite->GetGPUWorldData(context->inData->effect_ref, world, &data) != PF_Err_NONE || !data) failWith(failure);
    return data;
}

}  // namespace

PF_PixelFormat worldPixelFormat(CommandContext* context) {
    const LayerCheckout* input = inputLayerCheckout(context);
    LayerCheckout copy = input ? *input : LayerCheckout{};
    if (input) checkoutLayerPixels(copy, context);
    if (!copy.world) {
        logWarn("world is empty");
        failWith("cannot fill pixel format");
    }
    ScopedSuite<PF_WorldSuite2> worlds(context->inData, context->outData);
    PF_PixelFormat format = PF_PixelFormat_INVALID;
    const PF_Err err = worlds->PF_GetPixelFormat(copy.world, &format);
    if (err != PF_Err_NONE) {
        logError("ppx format {}", err);
        failWith("cannot get pixel format");
    }
    return format;
}

QuarnTensor worldToTensor(CommandContext* context, PF_EffectWorld* world, const RunFlags& flags,
                          const InferenceOptions& options) {
    requireWorld(world);
    const PixelFormatInfo* format = pixelFormatInfo(worldPixelFormat(context));
    if (!format) failWith("pixel format not known");
    if (!format->gpu) return pixelsToTensor(*world, world->data, *format, flags, options);
    void* data = nullptr;
    {
        ScopedSuite<PF_GPUDeviceSuite1> gpu(context->inData, context->outData);
        data = gpuWorldMemory(context, world, gpu, "could not get gpu world memory");
        logInfo("create tensor from gpu world");
    }
    return pixelsToTensor(*world, data, *format, flags, options);
}

StepResult tensorToWorld(QuarnTensor tensor, PF_EffectWorld* world, CommandContext* context) {
    requireWorld(world);
    const PF_PixelFormat pixelFormat = worldPixelFormat(context);
    logInfo("pixel format {}", pixelFormat);
    const PixelFormatInfo* format = pixelFormatInfo(pixelFormat);
    if (!format) failWith("wrong format");
    const QuarnTensor colors = worldColorTensor(tensor, *world, *format);
    switch (context->gpuFramework) {
        case PF_GPU_Framework_NONE:
            logTrace("copy with cpu");
            writeColorsToHostMemory(colors, *world, world->data, *format);
            break;
        case PF_GPU_Framework_CUDA: {
            logTrace("copy with cuda");
            ScopedSuite<PF_GPUDeviceSuite1> gpu(context->inData, context->outData);
            writeRowsToDeviceMemory(worldRows(colors, *world, *format), *world,
                                    gpuWorldMemory(context, world, gpu, "could not get gpu world memory"), *format);
            break;
        }
        default: failWith("could not copy tensor back to world");
    }
    return {};
}

}  // namespace quarn
