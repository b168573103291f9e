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

using Outcome = StepResult (*)();

StepResult nothing() { return {}; }

// The common road of the four handlers that give the host new sequence data: a new handle of
// `size` is filled by `fill` as the step `label` and handed to the host, after `replaced` (when
// given) is disposed. Without a handle, or without its content, the handler answers as told.
template <typename Fill>
StepResult newSequenceData(CommandContext* context, std::size_t size, const char* label, Fill fill, Outcome noHandle,
                           Outcome noContent, PF_Handle replaced = nullptr) {
    SuiteHandler suites(context->inData->pica_basicP);
    const auto& handles = suites.get<PF_HandleSuite2>();
    NewHandle data(handles, size);
    if (!data.made()) return noHandle();
    if (!data.content()) return noContent();
    const StepResult filled = runStep(label, [&] { return fill(data.content()); });
    if (filled.err != PF_Err_NONE) return filled;
    if (replaced) handles.host_dispose_handle(replaced);
    data.handTo(context->outData);
    return {};
}

// The flat copy of the instance's unflat data for the host; `giveUp` disposes the unflat data
// once the copy is made.
StepResult flatSequenceData(const QuarnPlugin& plugin, CommandContext* context, Outcome noContent, bool giveUp) {
    const PF_Handle unflat = context->inData->sequence_data;
    if (isEmpty(unflat)) return {};
    return newSequenceData(
        context, plugin.flatSequenceDataSize(), "unflat to flat",
        [&](void* content) { return plugin.unflatToFlat(context, *unflat, content); }, noFlatHandle, noContent,
        giveUp ? unflat : nullptr);
}

}  // namespace

StepResult handleSequenceSetup(const QuarnPlugin& plugin, CommandContext* context) {
    return newSequenceData(
        context, plugin.sequenceDataSize(), "init sequence data",
        [&](void* content) { return plugin.initSequenceData(context, content); }, nothing, nothing);
}

StepResult handleSequenceResetup(const QuarnPlugin& plugin, CommandContext* context) {
    const PF_Handle flat = context->inData->sequence_data;
    if (isEmpty(flat)) return {};
    return newSequenceData(
        context, plugin.sequenceDataSize(), "flat to unflat",
        [&](void* content) { return plugin.flatToUnflat(context, *flat, content); }, nothing, nothing);
}

StepResult handleSequenceFlatten(const QuarnPlugin& plugin, CommandContext* context) {
    // The host takes a success as the unflat data given up: without a flat handle to give it,
    // the flatten fails and the unflat data stays the instance's.
    return flatSequenceData(plugin, context, noFlatHandle, true);
}

StepResult handleGetFlattenedSequenceData(const QuarnPlugin& plugin, CommandContext* context) {
    return flatSequenceData(plugin, context, nothing, false);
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
