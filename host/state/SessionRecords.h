#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/pixels/FrameOutput.h"
#include "platform/hostapi/Commands.h"
#include "platform/hostapi/HostErrors.h"
#include "platform/hostapi/OutFlags.h"
#include "platform/hostapi/SmartRender.h"

namespace quarn::host {

// What the plug-in left in return_msg after a command. `displayed` is set when it asked for the
// message to be shown (PF_OutFlag_DISPLAY_ERROR_MESSAGE); the About text comes without it.
struct HostMessage {
    PF_Cmd command = -1;
    std::string text;
    bool displayed = false;
};

// What the plug-in declared at Global Setup and Params Setup.
struct PluginDeclaration {
    A_u_long myVersion = 0;
    PF_OutFlags outFlags = 0;
    PF_OutFlags2 outFlags2 = 0;
    A_long numParams = 0;  // out_data's num_params after Params Setup
};

// How the plug-in's code reads: 517 the user cancelled, 4 out of memory, other non-zero failed.
enum class Outcome { ok, cancelled, outOfMemory, failed };
Outcome outcomeOf(PF_Err err);

// One rendered frame.
struct FrameResult {
    PF_Err err = PF_Err_NONE;       // the first non-zero code of the frame's commands
    PF_Cmd failedCommand = -1;      // which command gave it
    A_long time = 0;
    bool rendered = false;          // a render command was sent
    bool onGpu = false;             // rendered with Smart Render GPU
    PF_RenderOutputFlags preRenderFlags = 0;
    PF_LRect resultRect{};          // as the pre-render left it
    PF_LRect maxResultRect{};
    std::vector<std::uint8_t> guidMixIn;  // every byte the pre-render mixed in, in order
    std::uint64_t identity = 0;     // the host's identity of the frame: time, values, states, mix-in
    FrameOutput output;             // the output world as the plug-in left it, when there was one
};

}  // namespace quarn::host
