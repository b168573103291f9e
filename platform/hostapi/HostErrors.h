#pragma once
#include "platform/hostapi/HostTypes.h"

// Host error codes. 0 is success.
using PF_Err = A_u_long;
using A_Err = PF_Err;

inline constexpr PF_Err PF_Err_NONE = 0;
inline constexpr PF_Err PF_Err_OUT_OF_MEMORY = 4;
// A suite that could not be acquired for a scope.
inline constexpr PF_Err PF_Err_SUITE_NOT_ACQUIRED = 13;
inline constexpr PF_Err PF_Err_INTERNAL_STRUCT_DAMAGED = 512;
inline constexpr PF_Err PF_Err_INVALID_INDEX = 513;
inline constexpr PF_Err PF_Err_BAD_CALLBACK_PARAM = 516;
inline constexpr PF_Err PF_Interrupt_CANCEL = 517;

inline constexpr A_Err A_Err_NONE = 0;
