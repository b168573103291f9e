#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "aehost/QuarnPlugin.h"

namespace quarn {

// The generative effect. It keeps no state of its own: everything a frame needs travels in the
// command's context, its RenderArgs and the EffectArgs snapshot, so one object serves any number
// of host threads at once.
class Velmora : public QuarnPlugin {
public:
    constexpr Velmora() noexcept = default;

    StepResult about(CommandContext* context) const override;
    StepResult globalSetup(CommandContext* context) const override;
    StepResult globalSetdown(CommandContext* context) const override;
    PF_Err paramsSetup(CommandContext* context) const override;
    RenderResult compute(CommandContext* context) const override;
    StepResult updateParamsUI(CommandContext* context) const override;
    StepResult userChangedParam(CommandContext* context) const override;
    StepResult queryDynamicFlags(CommandContext* context) const override;
    StepResult initSequenceData(CommandContext* context, void* sequenceData) const override;
    StepResult flatToUnflat(CommandContext* context, const void* flat, void* unflat) const override;
    StepResult unflatToFlat(CommandContext* context, const void* unflat, void* flat) const override;
    StepResult sequenceSetdown(CommandContext* context) const override;
    StepResult checkoutArgs(CommandContext* context) const override;
    StepResult requestTimes(EffectArgsBase* effectArgs, std::vector<std::int32_t>& offsets) const override;
    std::size_t argsSize() const override;
    PerfParamIdList& perfParamIds(PerfParamIdList& ids) const override;
    bool returnsExtraPixels() const override;
    StepResult registerModels(PF_InData* inData) const override;
    StepResult setOutputSize(const PF_CheckoutResult& input, PF_PreRenderExtra* extra,
                             EffectArgsBase* effectArgs) const override;
    bool logsPreRenderCommand() const override;
    std::size_t sequenceDataSize() const override;
    std::size_t flatSequenceDataSize() const override;
    RenderResult render(CommandContext* context) const override;
    bool gpuRenderAllowed(CommandContext* context) const override;
    void mixGuid(CommandContext* context) const override;
};

// The value new sequence data holds.
inline constexpr std::int32_t initialSequenceValue = 42;

}  // namespace quarn
