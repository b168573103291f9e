/*
 * Turns the steps of a session into commands for runCommand() and carries results from one to the
 * next. Sequence data is kept in two forms: unflat_ is the live handle passed to the plug-in, and
 * flat_ holds plain bytes that sequenceResetup() puts into a new handle. adoptSequenceData() and
 * saveFlatSequenceData() take in what the plug-in returns, logging breaches on the way.
 * beginSession() stops at the first error, whereas endSession() carries on through both setdowns
 * and the leak check.
 */
#include "host/session/Host.h"

#include <cstring>

#include "host/api/ServedCalls.h"
#include "host/session/CommandRunner.h"
#include "host/session/ParamArray.h"
#include "host/session/PluginModule.h"
#include "host/session/RenderPass.h"
#include "host/state/HostState.h"

namespace quarn::host {

Outcome outcomeOf(PF_Err err) {
    switch (err) {
        case PF_Err_NONE: return Outcome::ok;
        case PF_Interrupt_CANCEL: return Outcome::cancelled;
        case PF_Err_OUT_OF_MEMORY: return Outcome::outOfMemory;
        // Every code not named above counts as a failure, whatever its value.
        default: return Outcome::failed;
    }
}

namespace {

std::vector<SuiteEntry> allSuites() {
    std::vector<SuiteEntry> suites = effectSuites();
    for (SuiteEntry& entry : projectSuites()) suites.push_back(std::move(entry));
    return suites;
}

}  // namespace

Host::Host(EntryFunction entry, HostOptions options)
    : state_(std::make_unique<HostState>(std::move(entry), std::move(options), allSuites())) {}

std::unique_ptr<Host> Host::load(const std::string& modulePath, HostOptions options) {
    std::shared_ptr<PluginModule> module = PluginModule::open(modulePath);
    // A path the caller has set is kept; only an empty one is filled in from the module.
    if (options.pluginPath.empty()) options.pluginPath = module->path();
    // The entry keeps the module loaded for as long as the host lives.
    EntryFunction entry = [module](PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
                                   PF_LayerDef* output, void* extra) {
        return module->entry()(cmd, in, out, params, output, extra);
    };
    return std::make_unique<Host>(std::move(entry), std::move(options));
}

// Defaulted here rather than in the header because unique_ptr needs the complete HostState to
// delete it.
Host::~Host() = default;

HostOptions& Host::options() { return state_->options; }
Composition& Host::composition() { return state_->composition; }
const Composition& Host::composition() const { return state_->composition; }
void Host::setCurrentTime(A_long time) { state_->currentTime = time; }
A_long Host::currentTime() const { return state_->currentTime; }

PF_Err Host::run(PF_Cmd cmd, void* extra, PF_Handle sequenceData, bool withParams) {
    // Must outlive the call below, which passes pointers into it. It is built even when withParams
    // is false; the plug-in then gets null instead.
    ParamArray params(state_->composition.params());
    return runCommand(*state_, {cmd, withParams ? params.list() : nullptr, nullptr, extra, sequenceData}).err;
}

PF_Err Host::about() { return run(PF_Cmd_ABOUT, nullptr, unflat_, false); }

PF_Err Host::globalSetup() {
    const CommandReturn r = runCommand(*state_, {PF_Cmd_GLOBAL_SETUP});
    // Stored even when the command failed. renderFrame() later reads outFlags to decide whether
    // Update Params UI is due.
    state_->declaration.myVersion = r.out.my_version;
    state_->declaration.outFlags = r.out.out_flags;
    state_->declaration.outFlags2 = r.out.out_flags2;
    return r.err;
}

PF_Err Host::paramsSetup() {
    ParamStore& params = state_->composition.params();
    // Emptied before the command, as the plug-in defines its parameters during it and a second
    // setup would otherwise add to the first.
    params.reset();
    const CommandReturn r = runCommand(*state_, {PF_Cmd_PARAMS_SETUP});
    state_->declaration.numParams = r.out.num_params;
    // Compared only after success: with num_params 5 and 4 parameters in the store, the breach
    // reads "num_params 5, parameters 4".
    if (r.err == PF_Err_NONE && r.out.num_params != params.count())
        state_->breaches.add(BreachKind::paramCountMismatch, PF_Cmd_PARAMS_SETUP,
                             "num_params " + std::to_string(r.out.num_params) + ", parameters " +
                                 std::to_string(params.count()));
    // All ones stands for "no update sent yet": it differs from any count reached in practice, so
    // the next frame sends one if the plug-in asked for it.
    uiChanges_ = ~std::uint64_t{0};
    return r.err;
}

// Makes `handle` the current sequence data. The old one is forgotten first, so a null or unknown
// handle leaves the host with none. A locked handle is reported but still adopted.
void Host::adoptSequenceData(PF_Handle handle, PF_Cmd cmd) {
    unflat_ = nullptr;
    if (!handle) return;
    HandleRecord* record = state_->handles.findLive(handle, HandleKind::pf);
    if (!record) {
        state_->breaches.add(BreachKind::unknownHandle, cmd, "sequence data that is no live handle");
        return;
    }
    if (record->locks != 0)
        state_->breaches.add(BreachKind::handleLocked, cmd, "sequence data handed to the host while locked");
    unflat_ = handle;
}

// Replaces flat_ with the handle's bytes. A null or unknown handle leaves the earlier bytes in
// place; a locked handle or one with damaged guards is reported, yet its bytes are still saved.
void Host::saveFlatSequenceData(PF_Handle handle, PF_Cmd cmd) {
    if (!handle) return;
    HandleRecord* record = state_->handles.findLive(handle, HandleKind::pf);
    if (!record) {
        state_->breaches.add(BreachKind::unknownHandle, cmd, "flat sequence data that is no live handle");
        return;
    }
    if (record->locks != 0)
        state_->breaches.add(BreachKind::handleLocked, cmd, "flat sequence data handed to the host while locked");
    if (!record->guardsIntact())
        state_->breaches.add(BreachKind::handleOverrun, cmd, "flat sequence data");
    const auto* bytes = static_cast<const std::uint8_t*>(record->content);
    flat_.assign(bytes, bytes + record->size);
    // The flat handle is the host's from now on: it keeps the bytes and lets the handle go.
    state_->handles.release(*record);
}

PF_Err Host::sequenceSetup() {
    ParamArray params(state_->composition.params());
    const CommandReturn r = runCommand(*state_, {PF_Cmd_SEQUENCE_SETUP, params.list(), nullptr, nullptr, nullptr});
    // Done whatever the code, so data left by a failed setup is still passed to Sequence Setdown.
    adoptSequenceData(r.out.sequence_data, PF_Cmd_SEQUENCE_SETUP);
    return r.err;
}

// Passes a host-owned copy of flat_ as sequence data, or null when nothing is saved or no handle
// could be made.
PF_Err Host::sequenceResetup() {
    PF_Handle flat = nullptr;
    HandleRecord* record = nullptr;
    if (!flat_.empty()) {
        record = state_->handles.create(flat_.size(), HandleKind::pf, HandleOwner::host, PF_Cmd_SEQUENCE_RESETUP);
        if (record) {
            std::memcpy(record->content, flat_.data(), flat_.size());
            flat = static_cast<PF_Handle>(record->key());
        }
    }
    ParamArray params(state_->composition.params());
    const CommandReturn r = runCommand(*state_, {PF_Cmd_SEQUENCE_RESETUP, params.list(), nullptr, nullptr, flat});
    // The plug-in may have disposed of the flat handle already, hence the test. Releasing it
    // before the adoption means that a plug-in returning this same handle as its unflat data gets
    // an unknownHandle breach.
    if (record && record->live) state_->handles.release(*record);
    adoptSequenceData(r.out.sequence_data, PF_Cmd_SEQUENCE_RESETUP);
    return r.err;
}

PF_Err Host::sequenceFlatten() {
    ParamArray params(state_->composition.params());
    const CommandReturn r = runCommand(*state_, {PF_Cmd_SEQUENCE_FLATTEN, params.list(), nullptr, nullptr, unflat_});
    // Releases the returned handle. If that was unflat_ itself, the lookup below no longer finds
    // it and unflat_ is cleared even after an error. An unflat handle still alive after an error
    // is kept for later commands.
    saveFlatSequenceData(r.out.sequence_data, PF_Cmd_SEQUENCE_FLATTEN);
    // The unflat data is gone once flattened; one the plug-in did not dispose is reported as a
    // leak at the end of the session.
    if (r.err == PF_Err_NONE || !state_->handles.findLive(unflat_, HandleKind::pf)) unflat_ = nullptr;
    return r.err;
}

PF_Err Host::getFlattenedSequenceData() {
    ParamArray params(state_->composition.params());
    const CommandReturn r =
        runCommand(*state_, {PF_Cmd_GET_FLATTENED_SEQUENCE_DATA, params.list(), nullptr, nullptr, unflat_});
    // Getting unflat_ back means there is no separate flat copy. Saving it would release the data
    // still in use, so it is skipped and flat_ keeps its earlier bytes.
    if (r.out.sequence_data != unflat_) saveFlatSequenceData(r.out.sequence_data, PF_Cmd_GET_FLATTENED_SEQUENCE_DATA);
    // The unflat data normally stays in use after this command; it is dropped only when its handle
    // is no longer alive.
    if (unflat_ && !state_->handles.findLive(unflat_, HandleKind::pf)) unflat_ = nullptr;
    return r.err;
}

PF_Err Host::sequenceSetdown() {
    const PF_Err err = run(PF_Cmd_SEQUENCE_SETDOWN, nullptr, unflat_);
    // Forgotten even after an error; a handle the plug-in left alive is then found by
    // checkLeaks().
    unflat_ = nullptr;
    return err;
}

PF_Err Host::globalSetdown() { return run(PF_Cmd_GLOBAL_SETDOWN, nullptr, nullptr, false); }

PF_Err Host::updateParamsUI() {
    // Noted before the command, so a change made while it runs still counts as new at the next
    // frame.
    uiChanges_ = state_->composition.params().changeCount();
    return run(PF_Cmd_UPDATE_PARAMS_UI, nullptr, unflat_);
}

PF_Err Host::userChangedParam(PF_ParamIndex index) {
    PF_UserChangedParamExtra extra{index};
    return run(PF_Cmd_USER_CHANGED_PARAM, &extra, unflat_);
}

PF_Err Host::queryDynamicFlags() { return run(PF_Cmd_QUERY_DYNAMIC_FLAGS, nullptr, unflat_); }
PF_Err Host::gpuDeviceSetup() { return run(PF_Cmd_GPU_DEVICE_SETUP, nullptr, unflat_, false); }
PF_Err Host::sendCommand(PF_Cmd cmd, void* extra) { return run(cmd, extra, unflat_); }

FrameResult Host::renderFrame(A_long time) {
    // With uiChanges_ at 7 and a change count of 9, the update is sent and 9 is noted; a next
    // frame still at 9 sends none. The time is set first because in_data takes it from the state.
    // The update's code is not looked at, so the frame is rendered either way.
    if ((state_->declaration.outFlags & PF_OutFlag_SEND_UPDATE_PARAMS_UI) &&
        uiChanges_ != state_->composition.params().changeCount()) {
        state_->currentTime = time;
        updateParamsUI();
    }
    FrameResult result = state_->premiere() ? renderPremiere(*state_, time, unflat_)
                                            : renderAfterEffects(*state_, time, unflat_);
    // A request made during this frame is cleared with the older ones; a frame that was not
    // rendered leaves it standing.
    if (result.rendered) state_->rerenderRequested = false;
    return result;
}

// Each step relies on the one before, so the first error ends the sequence. Commands already run
// are not undone.
PF_Err Host::beginSession() {
    if (PF_Err err = globalSetup()) return err;
    if (PF_Err err = paramsSetup()) return err;
    if (PF_Err err = sequenceSetup()) return err;
    return updateParamsUI();
}

PF_Err Host::clickButton(PF_ParamIndex index) {
    if (PF_Err err = userChangedParam(index)) return err;
    return updateParamsUI();
}

// Returns the first error but runs everything: if Sequence Setdown gives 4 and Global Setdown 0,
// the result is 4. Sequence Setdown is skipped when there is no unflat data. The leak check comes
// last, since the plug-in may free handles as late as Global Setdown.
PF_Err Host::endSession() {
    PF_Err first = PF_Err_NONE;
    if (unflat_) first = sequenceSetdown();
    const PF_Err setdown = globalSetdown();
    if (first == PF_Err_NONE) first = setdown;
    checkLeaks();
    return first;
}

const PluginDeclaration& Host::declaration() const { return state_->declaration; }
const std::vector<HostMessage>& Host::messages() const { return state_->messages; }
void Host::clearMessages() { state_->messages.clear(); }
const std::vector<std::uint8_t>& Host::flatSequenceData() const { return flat_; }
void Host::setFlatSequenceData(std::vector<std::uint8_t> bytes) { flat_ = std::move(bytes); }
bool Host::hasSequenceData() const { return unflat_ != nullptr; }
bool Host::rerenderRequested() const { return state_->rerenderRequested; }
// The host keeps ownership; the pointer is good only while lastOutput holds that world.
const HostWorld* Host::outputWorld() const { return state_->lastOutput.get(); }
const BreachLog& Host::breaches() const { return state_->breaches; }
BreachLog& Host::breaches() { return state_->breaches; }

void Host::checkLeaks() {
    state_->handles.forEachLive([&](HandleRecord& record) {
        // The host's own handles are no leak of the plug-in's.
        if (record.owner == HandleOwner::host) return;
        const BreachKind kind = record.kind == HandleKind::pf ? BreachKind::handleNotDisposed : BreachKind::memHandleNotFreed;
        state_->breaches.add(kind, record.createdIn,
                             "a handle of " + std::to_string(record.size) + " bytes made in command " +
                                 std::to_string(record.createdIn));
        // Released once reported, so a second check does not report it again.
        state_->handles.release(record);
    });
    // The loop may just have released the current sequence data, when called in the middle of a
    // session.
    if (unflat_ && !state_->handles.findLive(unflat_, HandleKind::pf)) unflat_ = nullptr;
}

void Host::setSuiteAvailable(const std::string& name, A_long version, bool available) {
    state_->suites.setAvailable(name, version, available);
}

void Host::injectFailure(HostCall call, PF_Err err, int skip, int times) { state_->faults.inject(call, err, skip, times); }
void Host::clearFailures() { state_->faults.clear(); }
int Host::hostCalls(HostCall call) const { return state_->faults.calls(call); }

void Host::cancelAtProgressCall(int n) {
    // Set back to zero so that n counts from here; progressCalls() starts over with it.
    state_->progressCalls = 0;
    state_->cancelAtProgressCall = n;
}

int Host::progressCalls() const { return state_->progressCalls; }

}  // namespace quarn::host
