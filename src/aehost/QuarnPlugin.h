#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "aehost/CommandContext.h"
#include "aehost/EffectArgsBase.h"
#include "aehost/PerfParamIdList.h"
#include "aehost/RenderArgs.h"
#include "aehost/RenderResult.h"
#include "aehost/StepResult.h"
#include "platform/hostapi/Commands.h"
#include "platform/hostapi/InData.h"
#include "platform/hostapi/OutData.h"
#include "platform/hostapi/SmartRender.h"

namespace quarn {

// The framework's plug-in base: the dispatcher turns host commands into calls of the virtual
// operations below, so that an effect is one derived class. The module holds one static
// instance of it, constant-initialised at load and never copied or destroyed before unload.
//
// Every operation runs inside a host command, on the host thread that called EffectMain, without
// a lock: render commands may run on several threads at once, so the bodies must not change the
// object (they are const). Operations that return a StepResult report failure through its err
// (a non-zero code ends the command); compute and render report failure only by throwing.
class QuarnPlugin {
public:
    constexpr QuarnPlugin() noexcept = default;
    QuarnPlugin(const QuarnPlugin&) = delete;
    QuarnPlugin& operator=(const QuarnPlugin&) = delete;
    virtual ~QuarnPlugin() = default;

    // The command dispatcher: the host error code of the command.
    PF_Err dispatch(PF_Cmd command, PF_InData* inData, PF_OutData* outData, PF_ParamDef* params[],
                    PF_LayerDef* output, void* extra);

    // ABOUT.
    virtual StepResult about(CommandContext* context) const = 0;
    // Global Setup, after the base has set version and flags; the result is not examined.
    virtual StepResult globalSetup(CommandContext* context) const = 0;
    // Global Setdown, after models are unloaded and the cache cleared.
    virtual StepResult globalSetdown(CommandContext* context) const = 0;
    // Params Setup, first: declares the effect's parameters; a plain host code.
    virtual PF_Err paramsSetup(CommandContext* context) const = 0;
    // Never called by the base: the derived class calls it from its own render.
    virtual RenderResult compute(CommandContext* context) const = 0;
    // Update Parameter UI, under the step label "user args".
    virtual StepResult updateParamsUI(CommandContext* context) const = 0;
    // User Changed Param; the extra record names the changed parameter.
    virtual StepResult userChangedParam(CommandContext* context) const = 0;
    virtual StepResult queryDynamicFlags(CommandContext* context) const = 0;
    // Sequence Setup: fills the new, locked sequence data.
    virtual StepResult initSequenceData(CommandContext* context, void* sequenceData) const = 0;
    // Sequence Resetup: the flat form into the new unflat data.
    virtual StepResult flatToUnflat(CommandContext* context, const void* flat, void* unflat) const = 0;
    // Sequence Flatten and Get Flattened Sequence Data: the unflat form into the new flat data.
    virtual StepResult unflatToFlat(CommandContext* context, const void* unflat, void* flat) const = 0;
    // Sequence Setdown, after the sequence data is disposed.
    virtual StepResult sequenceSetdown(CommandContext* context) const = 0;
    // Render-argument checkout (renderArgs set): stores a new EffectArgs in RenderArgs.
    virtual StepResult checkoutArgs(CommandContext* context) const = 0;
    // Input-layer checkout: appends the time offsets (in time steps) the frame needs.
    virtual StepResult requestTimes(EffectArgsBase* effectArgs, std::vector<std::int32_t>& offsets) const = 0;
    // The byte size of the effect's EffectArgs; nothing in the system calls it.
    virtual std::size_t argsSize() const = 0;
    // Fills and returns the list of the "Backend & Performance" ids.
    virtual PerfParamIdList& perfParamIds(PerfParamIdList& ids) const = 0;
    // True: the input is checked out over the whole layer and the output returns extra pixels.
    virtual bool returnsExtraPixels() const = 0;
    // Sequence Setup and Resetup, step "Register Models", before the sequence handler.
    virtual StepResult registerModels(PF_InData* inData) const = 0;
    // After Effects input-layer checkout at offset 0: the output rectangles.
    virtual StepResult setOutputSize(const PF_CheckoutResult& input, PF_PreRenderExtra* extra,
                                     EffectArgsBase* effectArgs) const = 0;
    // False silences the "current command: {}" line for Smart Pre-Render only.
    virtual bool logsPreRenderCommand() const = 0;
    // Byte sizes of the unflat and the flat sequence data.
    virtual std::size_t sequenceDataSize() const = 0;
    virtual std::size_t flatSequenceDataSize() const = 0;
    // Render, Smart Render and Smart Render GPU (renderArgs set).
    virtual RenderResult render(CommandContext* context) const = 0;
    // Smart Pre-Render, after the input checkout: may the frame be rendered on the GPU.
    virtual bool gpuRenderAllowed(CommandContext* context) const = 0;
    // Last step of Smart Pre-Render: may mix data into the host's render identity.
    virtual void mixGuid(CommandContext* context) const = 0;

    // 1 once the CUDA probe of Global Setup succeeded.
    std::uint8_t cudaAvailable = 0;
};

}  // namespace quarn
