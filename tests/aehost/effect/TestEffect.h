/*
 * Declares the effect that the tests run in place of a real one, together with the arguments it
 * carries through a render. The class has no data members and its methods are const: what belongs
 * to one render travels in TestEffectArgs, and what the tests set or inspect is kept outside the
 * object.
 */
#pragma once
// A small effect of the tests' own on the framework's plug-in base: two parameters ("Action"
// and "Layer"), renders through checkout nodes and an arithmetic node, and failures of every
// kind on demand.
#include "aehost/LayerCheckout.h"
#include "aehost/QuarnPlugin.h"

namespace aehosttest {

// Derives from the framework's base, so the render arguments can carry it as a base pointer. The
// effect casts it back to this type.
struct TestEffectArgs : quarn::EffectArgsBase {
    // The choices start at 1, so 0 means that the parameter was not read, and the render then
    // returns the input.
    A_long action = 0;
    quarn::LayerCheckout layer;  // the "Layer" parameter, checked out when the action reads it
};

class TestEffect : public quarn::QuarnPlugin {
public:
    quarn::StepResult about(quarn::CommandContext* context) const override;
    quarn::StepResult globalSetup(quarn::CommandContext* context) const override;
    quarn::StepResult globalSetdown(quarn::CommandContext* context) const override;
    // Returns a plain host error code, not a StepResult like the steps around it.
    PF_Err paramsSetup(quarn::CommandContext* context) const override;
    quarn::RenderResult compute(quarn::CommandContext* context) const override;
    quarn::StepResult updateParamsUI(quarn::CommandContext* context) const override;
    quarn::StepResult userChangedParam(quarn::CommandContext* context) const override;
    quarn::StepResult queryDynamicFlags(quarn::CommandContext* context) const override;
    quarn::StepResult initSequenceData(quarn::CommandContext* context, void* sequenceData) const override;
    // In both conversions the source comes first and the destination second. Each buffer must hold
    // the integer whose size the two size methods below report.
    quarn::StepResult flatToUnflat(quarn::CommandContext* context, const void* flat, void* unflat) const override;
    quarn::StepResult unflatToFlat(quarn::CommandContext* context, const void* unflat, void* flat) const override;
    quarn::StepResult sequenceSetdown(quarn::CommandContext* context) const override;
    quarn::StepResult checkoutArgs(quarn::CommandContext* context) const override;
    quarn::StepResult requestTimes(quarn::EffectArgsBase* effectArgs, std::vector<std::int32_t>& offsets) const override;
    std::size_t argsSize() const override;
    quarn::PerfParamIdList& perfParamIds(quarn::PerfParamIdList& ids) const override;
    bool returnsExtraPixels() const override;
    quarn::StepResult registerModels(PF_InData* inData) const override;
    quarn::StepResult setOutputSize(const PF_CheckoutResult& input, PF_PreRenderExtra* extra,
                                    quarn::EffectArgsBase* effectArgs) const override;
    bool logsPreRenderCommand() const override;
    std::size_t sequenceDataSize() const override;
    std::size_t flatSequenceDataSize() const override;
    quarn::RenderResult render(quarn::CommandContext* context) const override;
    // Not const in effect: it may change the device in the context's run flags.
    bool gpuRenderAllowed(quarn::CommandContext* context) const override;
    void mixGuid(quarn::CommandContext* context) const override;
};

}  // namespace aehosttest
