#pragma once
#include "platform/hostapi/HostTypes.h"
#include "platform/hostapi/Worlds.h"

using PF_ParamType = A_long;
inline constexpr PF_ParamType PF_Param_LAYER = 0;
inline constexpr PF_ParamType PF_Param_SLIDER = 1;
inline constexpr PF_ParamType PF_Param_ANGLE = 3;
inline constexpr PF_ParamType PF_Param_CHECKBOX = 4;
inline constexpr PF_ParamType PF_Param_POPUP = 7;
inline constexpr PF_ParamType PF_Param_FLOAT_SLIDER = 10;
inline constexpr PF_ParamType PF_Param_GROUP_START = 13;
inline constexpr PF_ParamType PF_Param_GROUP_END = 14;
inline constexpr PF_ParamType PF_Param_BUTTON = 15;

using PF_ParamFlags = A_long;
inline constexpr PF_ParamFlags PF_ParamFlag_CANNOT_TIME_VARY = 2;
inline constexpr PF_ParamFlags PF_ParamFlag_START_COLLAPSED = 32;
inline constexpr PF_ParamFlags PF_ParamFlag_SUPERVISE = 64;

using PF_ParamUIFlags = A_long;
inline constexpr PF_ParamUIFlags PF_PUI_INVISIBLE = 0x200;

using PF_ValueDisplayFlags = A_short;
inline constexpr PF_ValueDisplayFlags PF_ValueDisplayFlag_NONE = 0;
inline constexpr PF_ValueDisplayFlags PF_ValueDisplayFlag_PERCENT = 1;

using PF_FSliderFlags = A_long;
using PF_Precision = A_short;

// Longest parameter name, and longest value text of a slider, without the terminating zero.
inline constexpr int PF_MAX_EFFECT_PARAM_NAME_LEN = 31;

struct PF_SliderDef {
    PF_ParamValue value;
    A_char value_str[PF_MAX_EFFECT_PARAM_NAME_LEN + 1];
    A_char value_desc[PF_MAX_EFFECT_PARAM_NAME_LEN + 1];
    PF_ParamValue valid_min;
    PF_ParamValue valid_max;
    PF_ParamValue slider_min;
    PF_ParamValue slider_max;
    PF_ParamValue dephault;
};

struct PF_FloatSliderDef {
    PF_FpLong value;
    PF_FpLong phase;
    A_char value_desc[PF_MAX_EFFECT_PARAM_NAME_LEN + 1];
    PF_FpShort valid_min;
    PF_FpShort valid_max;
    PF_FpShort slider_min;
    PF_FpShort slider_max;
    PF_FpLong dephault;
    PF_Precision precision;
    PF_ValueDisplayFlags display_flags;
    PF_FSliderFlags fs_flags;
    PF_FpShort curve_tolerance;
};

// Degrees in 16.16 fixed point.
struct PF_AngleDef {
    PF_Fixed value;
    PF_Fixed dephault;
};

struct PF_CheckBoxDef {
    PF_ParamValue value;
    PF_Boolean dephault;
    union {
        const A_char* nameptr;  // the label beside the box
    } u;
};

// value and dephault are 1-based; the choices are one "|"-separated text.
struct PF_PopupDef {
    PF_ParamValue value;
    A_short num_choices;
    A_short dephault;
    union {
        const A_char* namesptr;
    } u;
};

struct PF_ButtonDef {
    PF_ParamValue value;
    union {
        const A_char* namesptr;  // the button's label
    } u;
};

union PF_ParamDefUnion {
    PF_LayerDef ld;
    PF_SliderDef sd;
    PF_AngleDef ad;
    PF_CheckBoxDef bd;
    PF_PopupDef pd;
    PF_FloatSliderDef fs_d;
    PF_ButtonDef button_d;
};

struct PF_ParamDef {
    union {
        A_long id;
        A_long change_flags;
    } uu;
    PF_ParamUIFlags ui_flags;
    A_short ui_width;
    A_short ui_height;
    PF_ParamType param_type;
    A_char name[PF_MAX_EFFECT_PARAM_NAME_LEN + 1];
    PF_ParamFlags flags;
    // The host's own: which checkout a checked-out record (or a copy of it) belongs to.
    A_long checkout_ref;
    PF_ParamDefUnion u;
};
using PF_ParamDefPtr = PF_ParamDef*;
using PF_ParamList = PF_ParamDef**;

// Extra record of User Changed Param: which parameter the user changed.
struct PF_UserChangedParamExtra {
    PF_ParamIndex param_index;
};

// The host's description of a parameter's content over a time span (Param Utils Suite):
// equal states stand for equal content.
struct PF_State {
    A_long reserved[4];
};
