#pragma once
#include <mutex>

#include "host/state/HostState.h"

namespace quarn::host {

// Runs a callback's body on the active host under its lock, after the checks of every callback
// that takes an effect_ref; `failed` is the answer when they fail or no command runs.
template <typename Result, typename Body>
Result withHost(PF_ProgPtr ref, const char* call, Result failed, Body&& body) {
    HostState* state = activeHost();
    if (!state) return failed;
    std::lock_guard<std::mutex> lock(state->mutex);
    if (!state->admits(ref, call)) return failed;
    return body(*state);
}

// The same for calls without an effect_ref (handles, worlds, project references).
template <typename Result, typename Body>
Result withActiveHost(const char* call, Result failed, Body&& body) {
    HostState* state = activeHost();
    if (!state) return failed;
    std::lock_guard<std::mutex> lock(state->mutex);
    if (state->command < 0) {
        state->breach(BreachKind::callOutOfPlace, std::string(call) + " called between commands");
        return failed;
    }
    return body(*state);
}

// Reports a missing pointer argument; true when it is missing.
inline bool missing(HostState& state, const void* pointer, const char* call, const char* what) {
    if (pointer) return false;
    state.breach(BreachKind::badArgument, std::string(call) + " without " + what);
    return true;
}

}  // namespace quarn::host
