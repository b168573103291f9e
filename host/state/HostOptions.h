#pragma once
#include <functional>
#include <string>

#include "platform/hostapi/EntryPoint.h"
#include "platform/hostapi/SmartRender.h"

namespace quarn::host {

enum class HostApp { afterEffects, premiere };

// The plug-in's entry: a module's EffectMain or a function of the calling program.
using EntryFunction = std::function<PF_Err(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data,
                                           PF_ParamDef* params[], PF_LayerDef* output, void* extra)>;

struct HostOptions {
    // Fixed when the host is made: which suites exist and how frames are rendered follow it.
    // Premiere Pro offers no AEGP suites, no GPU Device Suite and no Path Query Suite.
    HostApp app = HostApp::afterEffects;
    // The depth of every CPU world of a frame: ARGB32, ARGB64 or ARGB128.
    PF_PixelFormat pixelFormat = PF_PixelFormat_ARGB32;
    // After Effects: the GPU framework offered to the plug-in. When it is not NONE and the
    // pre-render sets GPU_RENDER_POSSIBLE, the frame is rendered with Smart Render GPU into
    // GPU_BGRA128 worlds (host memory here: this machine has no GPU).
    PF_GPU_Framework gpuFramework = PF_GPU_Framework_NONE;
    // Every world's rows are this many pixels longer than its width.
    A_long rowPaddingPixels = 3;
    // What get_platform_data answers as the plug-in's file path; empty: the module's own path.
    std::string pluginPath;
};

}  // namespace quarn::host
