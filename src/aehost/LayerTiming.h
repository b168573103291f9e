#pragma once
#include "platform/hostapi/AEGPSuites.h"
#include "platform/hostapi/InData.h"

namespace quarn {

// The start and duration of the effect's layer, both in in_data's time scale: in After Effects
// its in point and duration in `timeMode`, in Premiere Pro 0 and in_data's total_time. A failing
// host call logs "could not get layer durations" and throws. Returns 0.
A_long layerTimeSpan(const PF_InData* inData, A_Time* start, A_Time* duration, AEGP_LTimeMode timeMode);

}  // namespace quarn
