/*
 * Queues faults per host call and lets the first one with no skips left decide the error.
 */
#include "host/FaultInjection.h"

namespace quarn::host {

void FaultInjection::inject(HostCall call, PF_Err err, int skip, int times) {
    if (times == 0) return;
    faults_[call].push_back({err, skip, times});
}

bool FaultInjection::fails(HostCall call, PF_Err& err) {
    const auto it = faults_.find(call);
    if (it == faults_.end()) return false;
    for (auto fault = it->second.begin(); fault != it->second.end(); ++fault) {
        if (fault->skip > 0) {
            --fault->skip;
            continue;
        }
        err = fault->err;
        // With skip 1 and times 2, the first call passes, the next two fail and the fault is gone;
        // a negative times never runs out.
        if (fault->times > 0 && --fault->times == 0) it->second.erase(fault);
        return true;
    }
    return false;
}

}  // namespace quarn::host
