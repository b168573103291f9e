#pragma once
// Basic types of the host's effect plug-in API, as this project declares them. Both sides of
// the API (the plug-in and the stand-in host) are compiled from these declarations.
#include <cstdint>

using A_char = char;
using A_u_char = std::uint8_t;
using A_short = std::int16_t;
using A_u_short = std::uint16_t;
using A_long = std::int32_t;
using A_u_long = std::uint32_t;
using A_longlong = std::int64_t;
using A_u_longlong = std::uint64_t;
using A_Boolean = std::uint8_t;
using A_FpLong = double;
using A_FpShort = float;
using A_UTF16Char = char16_t;  // the host's wide text is UTF-16 on every platform
using A_HandleSize = A_u_longlong;

using PF_Boolean = A_u_char;
using PF_FpLong = double;
using PF_FpShort = float;
using PF_Fixed = A_long;  // 16.16 fixed point
using PF_ParamIndex = A_long;
using PF_ParamValue = A_long;

inline constexpr PF_Fixed PF_FIXED_ONE = 0x10000;

// A host time: value / scale seconds.
struct A_Time {
    A_long value;
    A_u_long scale;
};

struct PF_RationalScale {
    A_long num;
    A_u_long den;
};

// Rectangles hold left, top, right and bottom; right and bottom are exclusive.
struct PF_LRect {
    A_long left;
    A_long top;
    A_long right;
    A_long bottom;
};
using PF_Rect = PF_LRect;
using PF_UnionableRect = PF_LRect;

// A movable block of host memory: a pointer to the pointer of its content.
using PF_Handle = void**;

// The host's identity of one effect instance; the first argument of every callback.
struct PF_ProgressInfo;
using PF_ProgPtr = PF_ProgressInfo*;

// Four-character codes as the compiler forms multi-character constants.
constexpr A_long PF_FourCharCode(char a, char b, char c, char d) {
    return static_cast<A_long>((static_cast<A_u_long>(static_cast<A_u_char>(a)) << 24) |
                               (static_cast<A_u_long>(static_cast<A_u_char>(b)) << 16) |
                               (static_cast<A_u_long>(static_cast<A_u_char>(c)) << 8) |
                               static_cast<A_u_long>(static_cast<A_u_char>(d)));
}
