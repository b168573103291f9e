#pragma once
#include "platform/hostapi/BasicSuite.h"
#include "platform/hostapi/HostErrors.h"
#include "platform/hostapi/HostTypes.h"
#include "platform/hostapi/Params.h"
#include "platform/hostapi/Worlds.h"

// The application the plug-in runs in (in_data appl_id). Every other value is After Effects.
inline constexpr A_long PF_ApplId_PREMIERE = PF_FourCharCode('P', 'r', 'M', 'r');
inline constexpr A_long PF_ApplId_AFTER_EFFECTS = PF_FourCharCode('F', 'X', 'T', 'C');

// add_param appends at this index.
inline constexpr PF_ParamIndex PF_ParamIndex_APPEND = -1;

struct PF_InteractCallbacks {
    // A parameter's value at a time; 0 is success. Every checkout is checked in again.
    PF_Err (*checkout_param)(PF_ProgPtr effect_ref, PF_ParamIndex index, A_long what_time,
                             A_long time_step, A_u_long time_scale, PF_ParamDef* param);
    PF_Err (*checkin_param)(PF_ProgPtr effect_ref, PF_ParamDef* param);
    // Params Setup: declares the next parameter (index PF_ParamIndex_APPEND).
    PF_Err (*add_param)(PF_ProgPtr effect_ref, PF_ParamIndex index, PF_ParamDefPtr def);
    // PF_Interrupt_CANCEL means the user cancelled.
    PF_Err (*progress)(PF_ProgPtr effect_ref, A_long current, A_long total);
};

struct PF_ANSICallbacks {
    A_long (*sprintf)(A_char* buffer, const A_char* format, ...);
    A_char* (*strcpy)(A_char* dest, const A_char* src);
};

using PF_PlatDataID = A_long;
// The plug-in's file path, narrow, into a buffer of PF_MAX_PLATFORM_PATH bytes.
inline constexpr PF_PlatDataID PF_PlatData_EXE_FILE_PATH_DEPRECATED = 1;
// The plug-in's file path as UTF-16, into a buffer of PF_MAX_PLATFORM_PATH A_UTF16Char units.
inline constexpr PF_PlatDataID PF_PlatData_EXE_FILE_PATH_W = 7;
inline constexpr int PF_MAX_PLATFORM_PATH = 260;

struct PF_UtilCallbacks {
    // World to world; without rectangles the whole source goes to the whole destination.
    PF_Err (*copy)(PF_ProgPtr effect_ref, PF_EffectWorld* src, PF_EffectWorld* dst, PF_Rect* src_r,
                   PF_Rect* dst_r);
    PF_Err (*get_platform_data)(PF_ProgPtr effect_ref, PF_PlatDataID which, void* data);
    PF_ANSICallbacks ansi;
};

struct PF_SpecVersion {
    A_short major;
    A_short minor;
};

struct PF_InData {
    PF_InteractCallbacks inter;
    PF_UtilCallbacks* utils;
    PF_ProgPtr effect_ref;
    PF_SpecVersion version;
    A_long appl_id;
    A_long num_params;
    // Times in time_scale units.
    A_long current_time;
    A_long time_step;
    A_long total_time;
    A_long local_time_step;
    A_u_long time_scale;
    // The effect layer's size at full resolution; worlds are downsampled by the factors.
    A_long width;
    A_long height;
    PF_RationalScale downsample_x;
    PF_RationalScale downsample_y;
    PF_RationalScale pixel_aspect_ratio;
    PF_Handle sequence_data;
    SPBasicSuite* pica_basicP;
};
