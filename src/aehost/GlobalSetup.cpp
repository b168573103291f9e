/*
 * Brings the plugin's process-wide state up and takes it down again. Set-up keeps a fixed order:
 * logging first, since the later steps write to it, then the cache server that the model server is
 * built on, the CUDA probe, the flags and the effect's own step. Setdown empties both servers
 * before the effect's own step runs.
 */
#include "aehost/GlobalSetup.h"

#include <opencv2/core/utility.hpp>

#include <exception>
#include <memory>

#include "BuildSettings.h"
#include "aehost/HostApp.h"
#include "aehost/RemoteNotice.h"
#include "aehost/Steps.h"
#include "common/Logging.h"
#include "model/CacheServer.h"
#include "model/ModelServer.h"
#include "platform/hostapi/OutData.h"
#include "tensor/QuarnTensor.h"

namespace quarn {

namespace {

constexpr PF_OutFlags globalOutFlags =
    PF_OutFlag_SEQUENCE_DATA_NEEDS_FLATTENING | PF_OutFlag_DEEP_COLOR_AWARE | PF_OutFlag_SEND_UPDATE_PARAMS_UI;
constexpr PF_OutFlags2 globalOutFlags2 = PF_OutFlag2_PARAM_GROUP_START_COLLAPSED_FLAG |
                                         PF_OutFlag2_SUPPORTS_SMART_RENDER | PF_OutFlag2_FLOAT_COLOR_AWARE |
                                         PF_OutFlag2_SUPPORTS_GET_FLATTENED_SEQUENCE_DATA |
                                         PF_OutFlag2_SUPPORTS_THREADED_RENDERING;
static_assert(globalOutFlags2 == 0x08801408, "the flags the host knows this plug-in by");
constexpr A_u_long myVersion =
    PF_VERSION(build::versionMajor, build::versionMinor, build::versionPatch, PF_Stage_DEVELOP, 0);
// 1 << 19, 5 << 15 and 4 << 11 give 0x80000 + 0x28000 + 0x2000 = 0xAA000; stage and build add 0.
static_assert(myVersion == 0xAA000, "version 1.5.4, stage develop, build 0");

}  // namespace

// Moves a tensor of three values to find out; a std::exception on the way means no CUDA, and
// cudaAvailable keeps the value it had.
void probeCuda(QuarnPlugin& plugin) {
    try {
        zeros({1, 1, 1, 3}, orderBchw, deviceCpu, typeFp32, colorRaw).toDevice(deviceCuda);
        plugin.cudaAvailable = 1;
        logWarn("we have cuda support");
    } catch (const std::exception& e) {
        logWarn("moving to cuda failed");
        const char* text = e.what();
        logWarn("{}", text && *text ? text : "Unknown exception");
    }
}

PF_Err handleGlobalSetup(QuarnPlugin& plugin, CommandContext* context) {
    initLogging(build::pluginNameWide, build::versionMajor, build::versionMinor, build::versionPatch);
    sharedCacheServer = std::make_shared<CacheServer>(defaultCacheServer);
    sharedModelServer = std::make_shared<ModelServer>(sharedCacheServer);
    logTrace("run {}", "Global Setup");
    probeCuda(plugin);

    PF_OutData* out = context->outData;
    out->my_version = myVersion;
    out->out_flags = globalOutFlags;
    out->out_flags2 = globalOutFlags2;
    // Added after the plain assignment above, which would otherwise wipe it; Premiere Pro is not
    // offered GPU rendering.
    if (!isPremiere(context->inData)) out->out_flags2 |= PF_OutFlag2_SUPPORTS_GPU_RENDER_F32;
    // The effect's step comes after the flags are written, so it can still change them through the
    // context.
    plugin.globalSetup(context);
    logTrace("finished {}", "Global Setup");

    // Zero makes OpenCV run its functions without worker threads of its own.
    cv::setNumThreads(0);
    setLogLevels(logLevelWarn);
    fetchRemoteNotice(context);
    return PF_Err_NONE;
}

StepResult handleGlobalSetdown(const QuarnPlugin& plugin, CommandContext* context) {
    // The checks cover a setdown for which the servers were not made.
    if (sharedModelServer) sharedModelServer->unloadAll();
    if (sharedCacheServer) sharedCacheServer->clear();
    return runStep("Global Setdown", [&] { return plugin.globalSetdown(context); });
}

}  // namespace quarn
