#pragma once
#include "platform/hostapi/InData.h"

namespace quarn {

// Premiere Pro answers some calls differently; every other host is treated as After Effects.
inline bool isPremiere(const PF_InData* inData) { return inData && inData->appl_id == PF_ApplId_PREMIERE; }

}  // namespace quarn
