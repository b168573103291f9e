/*
 * Counts host calls by kind and answers them with the failures queued for that kind.
 */
#include "host/state/FaultInjection.h"

namespace quarn::host {

void FaultInjection::inject(HostCall call, PF_Err err, int skip, int times) {
    // A stored fault with 0 times would never be erased and would fail every call.
    if (times == 0) return;
    faults_[call].push_back({err, skip, times});
}

std::optional<PF_Err> FaultInjection::failure(HostCall call) {
    ++calls_[call];
    const auto it = faults_.find(call);
    if (it == faults_.end()) return std::nullopt;
    for (auto fault = it->second.begin(); fault != it->second.end(); ++fault) {
        // With skip 2, two calls pass and the third fails. A skipping fault still lets later ones
        // in the queue answer.
        if (fault->skip > 0) {
            --fault->skip;
            continue;
        }
        const PF_Err err = fault->err;
        if (fault->times > 0 && --fault->times == 0) it->second.erase(fault);
        return err;
    }
    return std::nullopt;
}

int FaultInjection::calls(HostCall call) const {
    const auto it = calls_.find(call);
    return it == calls_.end() ? 0 : it->second;
}

}  // namespace quarn::host
