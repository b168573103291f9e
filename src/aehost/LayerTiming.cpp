#include "aehost/LayerTiming.h"


#include "aehost/HostApp.h"
#include "aehost/SuiteHandler.h"
#include "common/Failure.h"
#include "common/Logging.h"

namespace quarn {

namespace {

[[noreturn]] void failDurations() {
    failWith("could not get layer durations");
}

A_Time toTimeScale(const A_Time& time, A_u_long timeScale) {
    if (time.scale == 0) failDurations();
    const double value = time.value * (static_cast<double>(timeScale) / static_cast<double>(time.scale));
    return {static_cast<A_long>(value), timeScale};
}

}  // namespace

A_long layerTimeSpan(const PF_InData* inData, A_Time* start, A_Time* duration, AEGP_LTimeMode timeMode) {
    if (isPremiere(inData)) {
        *start = {0, inData->time_scale};
        *duration = {inData->total_time, inData->time_scale};
        return 0;
    }
    SuiteHandler suites(inData->pica_basicP);
    const auto& pfInterface = suites.get<AEGP_PFInterfaceSuite1>();
    const auto& layers = suites.get<AEGP_LayerSuite14>();
    AEGP_LayerH layer = nullptr;
    A_Time inPoint{}, length{};
    if (pfInterface.AEGP_GetEffectLayer(inData->effect_ref, &layer) != A_Err_NONE || !layer ||
        layers.AEGP_GetLayerDuration(layer, timeMode, &length) != A_Err_NONE ||
        layers.AEGP_GetLayerInPoint(layer, timeMode, &inPoint) != A_Err_NONE)
        failDurations();
    *duration = toTimeScale(length, inData->time_scale);
    *start = toTimeScale(inPoint, inData->time_scale);
    return 0;
}

}  // namespace quarn
