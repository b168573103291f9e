#pragma once
#include "platform/hostapi/HostTypes.h"

// Pixels. Channels lie in the order of the members.
struct PF_Pixel8 {
    A_u_char alpha;
    A_u_char red;
    A_u_char green;
    A_u_char blue;
};
using PF_Pixel = PF_Pixel8;

// 16-bit channels hold 0 to 32768 (PF_MAX_CHAN16).
struct PF_Pixel16 {
    A_u_short alpha;
    A_u_short red;
    A_u_short green;
    A_u_short blue;
};

struct PF_PixelFloat {
    PF_FpShort alpha;
    PF_FpShort red;
    PF_FpShort green;
    PF_FpShort blue;
};
using PF_Pixel32 = PF_PixelFloat;

inline constexpr A_long PF_MAX_CHAN8 = 255;
inline constexpr A_long PF_MAX_CHAN16 = 32768;

using PF_PixelPtr = PF_Pixel*;

// Pixel formats as four-character codes.
using PF_PixelFormat = A_u_long;
inline constexpr PF_PixelFormat PF_PixelFormat_ARGB32 = 0x62677261;       // 8-bit, CPU memory
inline constexpr PF_PixelFormat PF_PixelFormat_ARGB64 = 0x36316561;       // 16-bit, CPU memory
inline constexpr PF_PixelFormat PF_PixelFormat_ARGB128 = 0x32336561;      // float, CPU memory
inline constexpr PF_PixelFormat PF_PixelFormat_GPU_BGRA128 = 0x41444340;  // float B, G, R, A, GPU memory
inline constexpr PF_PixelFormat PF_PixelFormat_INVALID = 0;

using PF_WorldFlags = A_long;
inline constexpr PF_WorldFlags PF_WorldFlag_DEEP = 0x1;   // 16-bit channels
inline constexpr PF_WorldFlags PF_WorldFlag_FLOAT = 0x2;  // float channels

// A layer parameter's default: no layer chosen, or the effect's own layer.
inline constexpr A_long PF_LayerDefault_NONE = 0;
inline constexpr A_long PF_LayerDefault_MYSELF = -1;

// A block of pixels: `height` rows of `width` pixels, each row `rowbytes` long (rowbytes may
// exceed width times the pixel size). A GPU world has no CPU pixels: `data` is null and its
// device memory comes from the GPU Device Suite.
struct PF_LayerDef {
    PF_WorldFlags world_flags;
    PF_PixelPtr data;
    A_long rowbytes;
    A_long width;
    A_long height;
    PF_UnionableRect extent_hint;
    // The host's own identity of the world; copies of the record keep it.
    void* platform_ref;
    PF_RationalScale pix_aspect_ratio;
    A_long origin_x;
    A_long origin_y;
    // For layer parameters: PF_LayerDefault_NONE or PF_LayerDefault_MYSELF.
    A_long dephault;
};
using PF_EffectWorld = PF_LayerDef;
