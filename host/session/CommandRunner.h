#pragma once
#include "host/state/HostState.h"

namespace quarn::host {

struct CommandCall {
    PF_Cmd cmd = 0;
    PF_ParamDef** params = nullptr;
    PF_LayerDef* output = nullptr;
    void* extra = nullptr;
    PF_Handle sequenceData = nullptr;
};

struct CommandReturn {
    PF_Err err = PF_Err_NONE;
    PF_OutData out{};
};

// Sends one command: fills in_data from the composition and the options, hands out a fresh
// out_data whose message buffer is followed by guard bytes, calls the plug-in, then checks what
// the command left behind (message buffer, suites, checkouts, references, guard bytes) and
// records the plug-in's message.
CommandReturn runCommand(HostState& state, const CommandCall& call);

}  // namespace quarn::host
