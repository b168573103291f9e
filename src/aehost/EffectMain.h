#pragma once
#include "platform/hostapi/EntryPoint.h"

// The module's only exported symbol: the host's entry for every command. It hands the command to
// the dispatcher of pluginInstance() and returns its code unchanged. A module built from the
// static framework library must keep it (link with --undefined=EffectMain or the whole archive).
PF_EXPORTED_ENTRY PF_Err EffectMain(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                                    PF_LayerDef* output, void* extra);
