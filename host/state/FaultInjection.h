#pragma once
#include <map>
#include <optional>
#include <vector>

#include "platform/hostapi/HostErrors.h"

namespace quarn::host {

// Host calls whose failure a test can ask for.
enum class HostCall {
    addParam,
    checkoutParam,
    checkinParam,
    progress,
    copy,
    platformData,
    checkoutLayer,
    guidMixIn,
    checkoutLayerPixels,
    checkoutOutput,
    newHandle,
    pixelFormat,
    gpuWorldData,
    currentState,
    updateParamUI,
    numPaths,
    effectLayer,
    newEffectRef,
    layerTime,
    maskByIndex,
    createMask,
    maskStream,
    effectStream,
    parentStream,
    streamValue,
    setStreamValue,
    setStreamName,
    streamName,
    setStreamFlag,
};

// Failures to answer instead of doing the call. A failing call returns its code and hands out
// nothing (a null handle, mask or world); a code of 0 gives "success, but nothing".
class FaultInjection {
public:
    // After `skip` ordinary calls, the next `times` calls fail with `err` (times < 0: every one).
    void inject(HostCall call, PF_Err err, int skip = 0, int times = 1);
    void clear() { faults_.clear(); }
    // The code this call answers instead of doing its work, when a failure was asked for it;
    // counts the call against the failures' skips. A callback's one line:
    //     if (const auto err = s.faults.failure(HostCall::copy)) return *err;
    std::optional<PF_Err> failure(HostCall call);
    // How often the call was made since the host was made (failed ones included).
    int calls(HostCall call) const;

private:
    struct Fault {
        PF_Err err;
        int skip;
        int times;
    };
    std::map<HostCall, std::vector<Fault>> faults_;
    std::map<HostCall, int> calls_;
};

}  // namespace quarn::host
