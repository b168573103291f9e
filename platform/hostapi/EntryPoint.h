#pragma once
#include "platform/hostapi/Commands.h"
#include "platform/hostapi/HostErrors.h"
#include "platform/hostapi/InData.h"
#include "platform/hostapi/OutData.h"
#include "platform/hostapi/Params.h"
#include "platform/hostapi/Worlds.h"

// The one function a plug-in module exports: the host calls it once per command.
using PF_EffectMainFunc = PF_Err (*)(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data,
                                     PF_ParamDef* params[], PF_LayerDef* output, void* extra);
inline constexpr const char* PF_EffectMainName = "EffectMain";

// Gives a function of a module built with hidden visibility C linkage and export.
#define PF_EXPORTED_ENTRY extern "C" __attribute__((visibility("default")))
