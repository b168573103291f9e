#pragma once
#include "platform/hostapi/InData.h"
#include "platform/hostapi/OutData.h"
#include "platform/hostapi/Params.h"
#include "platform/hostapi/SmartRender.h"
#include "platform/hostapi/Worlds.h"

namespace quarn {

struct RenderArgs;

// Everything one host command works with. The dispatcher builds it on its own stack and hands
// it by pointer to every handler and interface operation of the command; it never outlives
// the command.
struct CommandContext {
    PF_InData* inData = nullptr;
    PF_OutData* outData = nullptr;
    PF_ParamDef** params = nullptr;  // index 0 is the input layer
    PF_LayerDef* output = nullptr;   // meaningful for Render only
    void* extra = nullptr;           // the command's extra record
    // The host handle holding the frame's RenderArgs, and the record while the handle is locked.
    PF_Handle renderArgsHandle = nullptr;
    RenderArgs* renderArgs = nullptr;
    // 0 for Render and Smart Render, what_gpu of the smart-render input for Smart Render GPU.
    PF_GPU_Framework gpuFramework = PF_GPU_Framework_NONE;
};

}  // namespace quarn
