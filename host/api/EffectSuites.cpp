// The effect suites: handles, parameter utilities, worlds, GPU worlds, paths, ANSI text.
#include "host/api/AnsiText.h"
#include "host/api/CallbackGuard.h"
#include "host/api/ServedCalls.h"

namespace quarn::host {

namespace {

// The signature has no error code, so an injected failure, a failed creation and a call between
// commands all come back as null. The record is marked as owned by the plug-in, which is what lets
// disposeHandle release it later.
PF_Handle newHandle(A_HandleSize size) {
    return withActiveHost("host_new_handle", PF_Handle{nullptr}, [&](HostState& s) -> PF_Handle {
        if (const auto err = s.faults.failure(HostCall::newHandle)) return nullptr;
        HandleRecord* record = s.handles.create(size, HandleKind::pf, HandleOwner::plugin, s.command);
        return record ? static_cast<PF_Handle>(record->key()) : nullptr;
    });
}

// Expects the host's lock to be held, as it is inside the withActiveHost bodies. A null result has
// already been reported, so callers just return their neutral answer.
HandleRecord* liveHandle(HostState& s, PF_Handle handle, const char* call) {
    HandleRecord* record = s.handles.findLive(handle, HandleKind::pf);
    if (!record) s.breach(BreachKind::unknownHandle, std::string(call) + " of a handle that is not alive");
    return record;
}

// Locks are counted, not flagged: two calls on the same handle return the same content and need
// two unlocks to bring the count back to 0.
void* lockHandle(PF_Handle handle) {
    const char* call = "host_lock_handle";
    return withActiveHost(call, static_cast<void*>(nullptr), [&](HostState& s) -> void* {
        HandleRecord* record = liveHandle(s, handle, call);
        if (!record) return nullptr;
        ++record->locks;
        return record->content;
    });
}

void unlockHandle(PF_Handle handle) {
    const char* call = "host_unlock_handle";
    // The body has nothing to answer, but withActiveHost needs a result type, so 0 serves as a
    // dummy that is dropped.
    withActiveHost(call, 0, [&](HostState& s) {
        HandleRecord* record = liveHandle(s, handle, call);
        if (!record) return 0;
        // The count stays at 0 when an unlock has no matching lock, so one surplus call does not
        // upset later pairs.
        if (record->locks == 0)
            s.breach(BreachKind::handleLocked, std::string(call) + " of a handle that is not locked");
        else
            --record->locks;
        return 0;
    });
}

// A null handle is accepted silently, even between commands, because the test comes before
// withActiveHost. Otherwise the order is: find the record, check its owner, check its guards,
// release it.
void disposeHandle(PF_Handle handle) {
    if (!handle) return;
    const char* call = "host_dispose_handle";
    withActiveHost(call, 0, [&](HostState& s) {
        HandleRecord* record = liveHandle(s, handle, call);
        if (!record) return 0;
        // Such a handle stays alive after the report, since the host goes on using it.
        if (record->owner == HandleOwner::host) {
            s.breach(BreachKind::handleOwnedByHost, std::string(call) + " of a handle the host gave and keeps");
            return 0;
        }
        // The guards have to be read while the record still exists. overrunReported keeps an
        // overrun that was already noted from being reported a second time; the handle is released
        // either way.
        if (!record->guardsIntact() && !record->overrunReported)
            s.breach(BreachKind::handleOverrun, "a handle of " + std::to_string(record->size) + " bytes");
        s.handles.release(*record);
        return 0;
    });
}

// 0 is also the answer for a handle that is not alive or a call between commands, so a caller
// cannot tell those from an empty handle by the result alone.
A_HandleSize handleSize(PF_Handle handle) {
    const char* call = "host_get_handle_size";
    return withActiveHost(call, A_HandleSize{0}, [&](HostState& s) -> A_HandleSize {
        HandleRecord* record = liveHandle(s, handle, call);
        return record ? record->size : 0;
    });
}

// Takes ui_flags from the passed record and ignores its other fields, so a plug-in cannot change a
// value or a name through this call.
PF_Err updateParamUI(PF_ProgPtr ref, PF_ParamIndex index, const PF_ParamDef* def) {
    const char* call = "PF_UpdateParamUI";
    return withHost(ref, call, PF_Err_BAD_CALLBACK_PARAM, [&](HostState& s) -> PF_Err {
        if (missing(s, def, call, "a parameter record")) return PF_Err_BAD_CALLBACK_PARAM;
        if (!s.composition.params().valid(index)) {
            s.breach(BreachKind::badArgument, std::string(call) + " of index " + std::to_string(index));
            return PF_Err_INVALID_INDEX;
        }
        // The injected failure is asked for after the argument checks and before the change. Bad
        // arguments are therefore still reported, and a call that fails this way leaves the stored
        // flags as they were.
        if (const auto err = s.faults.failure(HostCall::updateParamUI)) return *err;
        s.composition.params().setUiFlags(index, def->ui_flags);
        return PF_Err_NONE;
    });
}

// The start time is converted to the effect layer's time scale before stateOf sees it, so equal
// moments given in different scales are compared on one footing. The unnamed second time is not
// used.
PF_Err getCurrentState(PF_ProgPtr ref, PF_ParamIndex index, const A_Time* start, const A_Time*, PF_State* state) {
    const char* call = "PF_GetCurrentState";
    return withHost(ref, call, PF_Err_BAD_CALLBACK_PARAM, [&](HostState& s) -> PF_Err {
        // The checks short-circuit: when both pointers are null, the start time alone is reported.
        if (missing(s, start, call, "a start time") ||
            missing(s, state, call, "a state record"))
            return PF_Err_BAD_CALLBACK_PARAM;
        if (!s.composition.params().valid(index)) {
            s.breach(BreachKind::badArgument, std::string(call) + " of index " + std::to_string(index));
            return PF_Err_INVALID_INDEX;
        }
        if (const auto err = s.faults.failure(HostCall::currentState)) return *err;
        *state = s.composition.stateOf(index, inTimeScale(*start, s.composition.effectLayer().timeScale));
        return PF_Err_NONE;
    });
}

// No effect_ref comes with this call, so it is guarded by withActiveHost. The world is looked up
// among the host's own, and one the plug-in built itself is refused.
PF_Err getPixelFormat(const PF_EffectWorld* world, PF_PixelFormat* format) {
    const char* call = "PF_GetPixelFormat";
    return withActiveHost(call, PF_Err_BAD_CALLBACK_PARAM, [&](HostState& s) -> PF_Err {
        if (missing(s, format, call, "a format")) return PF_Err_BAD_CALLBACK_PARAM;
        HostWorld* found = s.worlds.find(world);
        if (!found) {
            s.breach(BreachKind::unknownWorld, std::string(call) + " of a world the host did not give");
            return PF_Err_BAD_CALLBACK_PARAM;
        }
        if (const auto err = s.faults.failure(HostCall::pixelFormat)) return *err;
        *format = found->format();
        return PF_Err_NONE;
    });
}

// Succeeds for GPU worlds alone. Once the pointer argument has passed its check it is set to null,
// so every later failure leaves null there and not a stale address.
PF_Err getGpuWorldData(PF_ProgPtr ref, PF_EffectWorld* world, void** pixels) {
    const char* call = "GetGPUWorldData";
    return withHost(ref, call, PF_Err_BAD_CALLBACK_PARAM, [&](HostState& s) -> PF_Err {
        if (missing(s, pixels, call, "a pointer")) return PF_Err_BAD_CALLBACK_PARAM;
        *pixels = nullptr;
        HostWorld* found = s.worlds.find(world);
        if (!found) {
            s.breach(BreachKind::unknownWorld, std::string(call) + " of a world the host did not give");
            return PF_Err_BAD_CALLBACK_PARAM;
        }
        // A CPU world has pixels too, but its address would be of no use to GPU code, so it is
        // refused and not handed over.
        if (!found->onGpu()) {
            s.breach(BreachKind::badArgument, std::string(call) + " of a CPU world");
            return PF_Err_BAD_CALLBACK_PARAM;
        }
        if (const auto err = s.faults.failure(HostCall::gpuWorldData)) return *err;
        *pixels = found->pixels();
        return PF_Err_NONE;
    });
}

// Counts the masks of the layer the effect sits on; any index other than PF_LayerIndex_CURRENT is
// refused and reported.
PF_Err numPaths(PF_ProgPtr ref, PF_ParamIndex which_layer, A_long* count) {
    const char* call = "num_paths";
    return withHost(ref, call, PF_Err_BAD_CALLBACK_PARAM, [&](HostState& s) -> PF_Err {
        if (missing(s, count, call, "a count")) return PF_Err_BAD_CALLBACK_PARAM;
        if (which_layer != PF_LayerIndex_CURRENT) {
            s.breach(BreachKind::badArgument, std::string(call) + " of layer " + std::to_string(which_layer));
            return PF_Err_INVALID_INDEX;
        }
        if (const auto err = s.faults.failure(HostCall::numPaths)) return *err;
        *count = static_cast<A_long>(s.composition.masks().size());
        return PF_Err_NONE;
    });
}

// The tables are filled by position, so the functions must follow the member order of each suite
// struct. unlockHandle and disposeHandle have the same signature, and swapping them would still
// compile.
const PF_HandleSuite2 handleSuite{newHandle, lockHandle, unlockHandle, disposeHandle, handleSize};
const PF_ParamUtilsSuite3 paramUtilsSuite{updateParamUI, getCurrentState};
const PF_WorldSuite2 worldSuite{getPixelFormat};
const PF_GPUDeviceSuite1 gpuDeviceSuite{getGpuWorldData};
const PF_PathQuerySuite1 pathQuerySuite{numPaths};
const PF_ANSICallbacksSuite1 ansiSuite{hostSprintf, hostStrcpy};

// Keeps the address of the table, not a copy, so the argument must be an object that lives as long
// as the entry is used, as the constants above do. The name and version come from PF_SuiteInfo,
// which needs a specialization for each suite type.
template <typename Suite>
SuiteEntry entry(const Suite& table, bool afterEffectsOnly = false) {
    return {PF_SuiteInfo<Suite>::name, PF_SuiteInfo<Suite>::version, &table, afterEffectsOnly};
}

}  // namespace

// The GPU device and path query suites are flagged as After Effects only; the other four carry the
// default false.
std::vector<SuiteEntry> effectSuites() {
    return {entry(handleSuite),          entry(paramUtilsSuite),      entry(worldSuite),
            entry(gpuDeviceSuite, true), entry(pathQuerySuite, true), entry(ansiSuite)};
}

}  // namespace quarn::host
