#pragma once
#include "platform/hostapi/HostTypes.h"
#include "platform/hostapi/OutFlags.h"

// Longest message the plug-in can leave for the user, without the terminating zero.
inline constexpr int PF_MAX_EFFECT_MSG_LEN = 255;

struct PF_OutData {
    A_u_long my_version;
    A_long num_params;
    PF_Handle global_data;
    PF_Handle sequence_data;
    PF_Handle frame_data;
    PF_OutFlags out_flags;
    PF_OutFlags2 out_flags2;
    // Kept last so that a write past the buffer leaves the record at once.
    A_char return_msg[PF_MAX_EFFECT_MSG_LEN + 1];
};

// The host's version encoding of my_version.
constexpr A_u_long PF_VERSION(A_u_long major, A_u_long minor, A_u_long bug, A_u_long stage,
                              A_u_long build) {
    return ((major & 0x7f) << 19) | ((minor & 0xf) << 15) | ((bug & 0xf) << 11) |
           ((stage & 0x3) << 9) | (build & 0x1ff);
}
inline constexpr A_u_long PF_Stage_DEVELOP = 0;
inline constexpr A_u_long PF_Stage_ALPHA = 1;
inline constexpr A_u_long PF_Stage_BETA = 2;
inline constexpr A_u_long PF_Stage_RELEASE = 3;
