#include "aehost/SequenceData.h"

#include "aehost/ScopeExit.h"
#include "aehost/Steps.h"
#include "aehost/SuiteHandler.h"
#include "common/Logging.h"
#include "model/CudaMemory.h"
#include "platform/hostapi/PFSuites.h"

namespace quarn {

namespace {

bool isEmpty(PF_Handle handle) { return !handle || !*handle; }

StepResult noFlatHandle() {
    logError("could not allocate flat handle");
    return {PF_Err_INTERNAL_STRUCT_DAMAGED, ""};
}

// A new handle, locked, that is disposed at the end of the scope unless handed to the host.
class NewHandle {
public:
    NewHandle(const PF_HandleSuite2& suite, std::size_t size)
        : suite_(suite), handle_(suite.host_new_handle(size)) {
        if (handle_) content_ = suite_.host_lock_handle(handle_);
    }
    ~NewHandle() {
        if (handle_) suite_.host_dispose_handle(handle_);
    }
    NewHandle(const NewHandle&) = delete;
    NewHandle& operator=(const NewHandle&) = delete;

    bool made() const { return handle_ != nullptr; }
    void* content() const { return content_; }

    // Unlocked and given to the host's out_data.
    void handTo(PF_OutData* out) {
        out->sequence_data = handle_;
        suite_.host_unlock_handle(handle_);
        handle_ = nullptr;
    }

private:
    const PF_HandleSuite2& suite_;
    PF_Handle handle_;
    void* content_ = nullptr;
};

}  // namespace

StepResult handleSequenceSetup(const QuarnPlugin& plugin, CommandContext* context) {
    SuiteHandler suites(context->inData->pica_basicP);
    NewHandle data(suites.get<PF_HandleSuite2>(), plugin.sequenceDataSize());
    if (!data.made() || !data.content()) return {};
    const StepResult init = runStep("init sequence data", [&] { return plugin.initSequenceData(context, data.content()); });
    if (init.err != PF_Err_NONE) return init;
    data.handTo(context->outData);
    return {};
}

StepResult handleSequenceResetup(const QuarnPlugin& plugin, CommandContext* context) {
    const PF_Handle flat = context->inData->sequence_data;
    if (isEmpty(flat)) return {};
    SuiteHandler suites(context->inData->pica_basicP);
    NewHandle data(suites.get<PF_HandleSuite2>(), plugin.sequenceDataSize());
    if (!data.made() || !data.content()) return {};
    const StepResult converted =
        runStep("flat to unflat", [&] { return plugin.flatToUnflat(context, *flat, data.content()); });
    if (converted.err != PF_Err_NONE) return converted;
    data.handTo(context->outData);
    return {};
}

StepResult handleSequenceFlatten(const QuarnPlugin& plugin, CommandContext* context) {
    const PF_Handle unflat = context->inData->sequence_data;
    if (isEmpty(unflat)) return {};
    SuiteHandler suites(context->inData->pica_basicP);
    const auto& handles = suites.get<PF_HandleSuite2>();
    NewHandle data(handles, plugin.flatSequenceDataSize());
    // The host takes a success as the unflat data given up: without a flat handle to give it,
    // the flatten fails and the unflat data stays the instance's.
    if (!data.made() || !data.content()) return noFlatHandle();
    const StepResult converted =
        runStep("unflat to flat", [&] { return plugin.unflatToFlat(context, *unflat, data.content()); });
    if (converted.err != PF_Err_NONE) return converted;
    handles.host_dispose_handle(unflat);
    data.handTo(context->outData);
    return {};
}

StepResult handleGetFlattenedSequenceData(const QuarnPlugin& plugin, CommandContext* context) {
    const PF_Handle unflat = context->inData->sequence_data;
    if (isEmpty(unflat)) return {};
    SuiteHandler suites(context->inData->pica_basicP);
    NewHandle data(suites.get<PF_HandleSuite2>(), plugin.flatSequenceDataSize());
    if (!data.made()) return noFlatHandle();
    if (!data.content()) return {};
    const StepResult converted =
        runStep("unflat to flat", [&] { return plugin.unflatToFlat(context, *unflat, data.content()); });
    if (converted.err != PF_Err_NONE) return converted;
    data.handTo(context->outData);
    return {};
}

StepResult handleSequenceSetdown(const QuarnPlugin& plugin, CommandContext* context) {
    releaseCudaCache();
    if (PF_Handle data = context->inData->sequence_data) {
        SuiteHandler suites(context->inData->pica_basicP);
        suites.get<PF_HandleSuite2>().host_dispose_handle(data);
    }
    return runStep("Sequence Setdown", [&] { return plugin.sequenceSetdown(context); });
}

}  // namespace quarn
