#pragma once
// What the tests set for the test effect beyond its parameters, and what it saw while it ran.
// The effect runs on the tests' own thread inside the host's commands.
#include <cstdint>
#include <string>
#include <vector>

#include "aehost/Masks.h"
#include "common/NodeHash.h"
#include "model/InferenceOptions.h"
#include "platform/hostapi/HostErrors.h"

namespace aehosttest {

// The test effect's parameters; the "Backend & Performance" group follows them.
inline constexpr PF_ParamIndex actionIndex = 1;
inline constexpr PF_ParamIndex layerIndex = 2;
inline constexpr A_long effectParamCount = 3;  // with the input layer

// What the render does, the 1-based choice of "Action".
enum Action : A_long {
    identity = 1,      // the input's checkout node
    half,              // the input times 0.5 through an arithmetic node
    copyInput,         // the input copied; the render returns the output world
    cancel,            // pixels checked out, then a user cancel
    outOfMemory,       // the host's out-of-memory report
    message,           // a message for the user
    longMessage,       // a message of 300 characters
    plainFailure,      // pixels of the input and the layer checked out, then a plain exception
    badVariant,        // a wrong variant alternative
    hostCode,          // a host code thrown as a plain value (suite acquisition)
    unknownThrow,      // something that is no exception at all
    layerParam,        // the "Layer" parameter's checkout node
    emptyTensor,       // an undefined tensor
    smallTensor,       // a tensor smaller than the output
    collectMasks,      // the masks read, then the identity
    nodeHashes,        // hashes of the layer map's checkout nodes and the layer's kept, then the identity
};

extern const char* const actionChoices;
extern const char* const messageText;
extern const char* const longMessageText;  // 300 characters

struct Knobs {
    // The performance ids are the base plus their position: each session takes a base of its
    // own, since the process's parameter registry never forgets an id.
    std::int32_t perfIdBase = 100;
    std::vector<std::int32_t> offsets{0};
    bool extraPixels = false;
    bool logsPreRender = true;
    bool gpuAllowed = true;
    bool showSamples = true;
    bool showTiles = true;
    // The frame is marked for the GPU (as if CUDA had been chosen) and rendered from GPU worlds
    // with the CPU's tensors: the device-copy paths on a machine without CUDA.
    bool forceGpu = false;
    bool mixMasks = false;
    PF_Err registerModelsErr = PF_Err_NONE;
    PF_Err paramsSetupErr = PF_Err_NONE;
    PF_Err sequenceStepErr = PF_Err_NONE;
    std::u16string newMaskName = u"a bubble pattern";

    // Seen.
    struct Checkout {
        std::int32_t offset;
        std::int32_t checkoutId;
        std::int32_t time;
        PF_LRect resultRect;
    };
    std::vector<Checkout> checkouts;  // the layer map at the start of the last render
    quarn::InferenceOptions options;  // of the last render
    quarn::RunFlags flags;
    std::vector<quarn::MaskInfo> masks;
    std::vector<quarn::NodeHash> hashes;
    std::vector<std::int32_t> sequenceValues;  // the integer in every sequence data seen
    int renders = 0;
    std::wstring pluginFolder;  // at the last "Register Models"
};

Knobs& knobs();

}  // namespace aehosttest
