/*
 * Declares the tables of function pointers through which layers, masks, streams and effects are
 * read and edited, with the handle types that pass between them. Handles lead from one table to
 * the next: an effect_ref gives a layer or an effect reference, a layer gives masks, a mask or an
 * effect gives streams, and a stream gives values. A PF_SuiteInfo specialisation ties each table
 * type to the name and version to acquire it by. Calls go through the position of a member in its
 * table, so both sides of the API must be built with the same member order.
 */
#pragma once
// The project suites of After Effects (AEGP), acquired through SPBasicSuite by name and version.
// Every reference a call hands out ("New", "Create", "Get...Stream", stream values, memory
// handles) belongs to the caller and is disposed by it.
#include "platform/hostapi/BasicSuite.h"
#include "platform/hostapi/HostErrors.h"
#include "platform/hostapi/HostTypes.h"
#include "platform/hostapi/Params.h"

// Left incomplete, so code here can hold and pass these pointers but not look inside; as separate
// types, a mask handle given where a layer is expected does not compile.
struct AEGP_LayerOpaque;
struct AEGP_EffectRefOpaque;
struct AEGP_MaskRefOpaque;
struct AEGP_StreamRefOpaque;
struct AEGP_MemHandleOpaque;
struct AEGP_MaskOutlineValOpaque;
using AEGP_LayerH = AEGP_LayerOpaque*;
using AEGP_EffectRefH = AEGP_EffectRefOpaque*;
using AEGP_MaskRefH = AEGP_MaskRefOpaque*;
using AEGP_StreamRefH = AEGP_StreamRefOpaque*;
using AEGP_MemHandle = AEGP_MemHandleOpaque*;
using AEGP_MaskOutlineValH = AEGP_MaskOutlineValOpaque*;
using AEGP_MemSize = A_HandleSize;

using AEGP_LTimeMode = A_long;
// Selects the clock a time is measured on. For an unstretched layer that starts 2 s into the
// composition, layer time 1 s is composition time 3 s.
inline constexpr AEGP_LTimeMode AEGP_LTimeMode_LayerTime = 0;
inline constexpr AEGP_LTimeMode AEGP_LTimeMode_CompTime = 1;

using AEGP_MaskStream = A_long;
// The stream kind decides which member of AEGP_StreamVal2 holds the value: mask for the outline,
// one_d for the opacity.
inline constexpr AEGP_MaskStream AEGP_MaskStream_OUTLINE = 400;
inline constexpr AEGP_MaskStream AEGP_MaskStream_OPACITY = 401;

using AEGP_DynStreamFlags = A_long;
inline constexpr AEGP_DynStreamFlags AEGP_DynStreamFlag_HIDDEN = 2;

using PF_MaskMode = A_long;
inline constexpr PF_MaskMode PF_MaskMode_NONE = 0;
inline constexpr PF_MaskMode PF_MaskMode_ADD = 1;

// Alpha comes first, so the initialiser {1, 1, 0, 0} is opaque red, not yellow.
struct AEGP_ColorVal {
    A_FpLong alphaF;
    A_FpLong redF;
    A_FpLong greenF;
    A_FpLong blueF;
};

using AEGP_OneDVal = A_FpLong;

// Carries no tag: the caller must know from the stream which member is in use, since reading the
// other one takes the bits of a handle for a number or the reverse.
union AEGP_StreamVal2 {
    AEGP_OneDVal one_d;         // opacity (percent) and other one-dimensional streams
    AEGP_MaskOutlineValH mask;  // a mask's outline
};

struct AEGP_StreamValue2 {
    AEGP_StreamRefH streamH;
    AEGP_StreamVal2 val;
};

inline constexpr const char* kAEGPPFInterfaceSuite = "AEGP PF Interface Suite";
inline constexpr A_long kAEGPPFInterfaceSuiteVersion1 = 1;

struct AEGP_PFInterfaceSuite1 {
    // The layer the effect is applied to (not disposed).
    A_Err (*AEGP_GetEffectLayer)(PF_ProgPtr effect_ref, AEGP_LayerH* layer);
    // A reference to the effect itself, disposed with the Effect Suite.
    A_Err (*AEGP_GetNewEffectForEffect)(PF_ProgPtr effect_ref, AEGP_EffectRefH* effect);
};
// The primary template is only declared, so a table type without such a specialisation fails to
// compile when its name or version is asked for.
template <>
struct PF_SuiteInfo<AEGP_PFInterfaceSuite1> {
    static constexpr const char* name = kAEGPPFInterfaceSuite;
    static constexpr A_long version = kAEGPPFInterfaceSuiteVersion1;
};

inline constexpr const char* kAEGPLayerSuite = "AEGP Layer Suite";
inline constexpr A_long kAEGPLayerSuiteVersion14 = 14;

// The layer's end is in point plus duration, both asked for in the same time mode. Each A_Time has
// its own scale, so bring them to one scale before adding: 48/24 and 72/24 give 120/24, which is 5
// s.
struct AEGP_LayerSuite14 {
    A_Err (*AEGP_GetLayerInPoint)(AEGP_LayerH layer, AEGP_LTimeMode time_mode, A_Time* in_point);
    A_Err (*AEGP_GetLayerDuration)(AEGP_LayerH layer, AEGP_LTimeMode time_mode, A_Time* duration);
};
template <>
struct PF_SuiteInfo<AEGP_LayerSuite14> {
    static constexpr const char* name = kAEGPLayerSuite;
    static constexpr A_long version = kAEGPLayerSuiteVersion14;
};

inline constexpr const char* kAEGPLayerMaskSuite = "AEGP Layer Mask Suite";
inline constexpr A_long kAEGPLayerMaskSuiteVersion7 = 7;

struct AEGP_LayerMaskSuite7 {
    A_Err (*AEGP_GetLayerMaskByIndex)(AEGP_LayerH layer, A_long mask_index, AEGP_MaskRefH* mask);
    // Gives back the reference only; the mask stays on the layer.
    A_Err (*AEGP_DisposeMask)(AEGP_MaskRefH mask);
    // Appends a mask to the layer; `mask_index` (may be null) receives its index.
    A_Err (*AEGP_CreateNewMask)(AEGP_LayerH layer, AEGP_MaskRefH* mask, A_long* mask_index);
    A_Err (*AEGP_SetMaskIsRotoBezier)(AEGP_MaskRefH mask, A_Boolean is_roto_bezier);
    A_Err (*AEGP_SetMaskMode)(AEGP_MaskRefH mask, PF_MaskMode mode);
    A_Err (*AEGP_SetMaskColor)(AEGP_MaskRefH mask, const AEGP_ColorVal* color);
};
template <>
struct PF_SuiteInfo<AEGP_LayerMaskSuite7> {
    static constexpr const char* name = kAEGPLayerMaskSuite;
    static constexpr A_long version = kAEGPLayerMaskSuiteVersion7;
};

inline constexpr const char* kAEGPMaskOutlineSuite = "AEGP Mask Outline Suite";
inline constexpr A_long kAEGPMaskOutlineSuiteVersion3 = 3;

// The outline handle is the one in val.mask of a value read from a mask's outline stream, so that
// value must not be disposed before these calls are done.
struct AEGP_MaskOutlineSuite3 {
    A_Err (*AEGP_IsMaskOutlineOpen)(AEGP_MaskOutlineValH outline, A_Boolean* open);
    A_Err (*AEGP_SetMaskOutlineOpen)(AEGP_MaskOutlineValH outline, A_Boolean open);
};
template <>
struct PF_SuiteInfo<AEGP_MaskOutlineSuite3> {
    static constexpr const char* name = kAEGPMaskOutlineSuite;
    static constexpr A_long version = kAEGPMaskOutlineSuiteVersion3;
};

inline constexpr const char* kAEGPStreamSuite = "AEGP Stream Suite";
inline constexpr A_long kAEGPStreamSuiteVersion7 = 7;
inline constexpr A_long kAEGPStreamSuiteVersion10 = 10;

// Both versions of the Stream Suite serve the same calls.
struct AEGP_StreamCalls {
    // The stream of the effect's parameter at `param_index`.
    A_Err (*AEGP_GetNewEffectStreamByIndex)(AEGP_EffectRefH effect, PF_ParamIndex param_index,
                                            AEGP_StreamRefH* stream);
    A_Err (*AEGP_GetNewMaskStream)(AEGP_MaskRefH mask, AEGP_MaskStream which, AEGP_StreamRefH* stream);
    A_Err (*AEGP_DisposeStream)(AEGP_StreamRefH stream);
    // The stream's name as a zero-terminated UTF-16 text in a new memory handle.
    A_Err (*AEGP_GetStreamName)(AEGP_StreamRefH stream, A_Boolean force_english, AEGP_MemHandle* utf_name);
    // With pre_expression set, the value is the one before the stream's expression is applied. A
    // value obtained here goes back through AEGP_DisposeStreamValue, separately from the stream
    // reference.
    A_Err (*AEGP_GetNewStreamValue)(AEGP_StreamRefH stream, AEGP_LTimeMode time_mode, const A_Time* time,
                                    A_Boolean pre_expression, AEGP_StreamValue2* value);
    A_Err (*AEGP_DisposeStreamValue)(AEGP_StreamValue2* value);
    // Sets the stream to the value (no longer animated).
    A_Err (*AEGP_SetStreamValue)(AEGP_StreamRefH stream, AEGP_StreamValue2* value);
};
// Two types with one base: each can have its own PF_SuiteInfo version, while code that makes the
// calls can take an AEGP_StreamCalls pointer whichever version was acquired. A call added to only
// one of them would not be reachable through that pointer.
struct AEGP_StreamSuite7 : AEGP_StreamCalls {};
struct AEGP_StreamSuite10 : AEGP_StreamCalls {};
template <>
struct PF_SuiteInfo<AEGP_StreamSuite7> {
    static constexpr const char* name = kAEGPStreamSuite;
    static constexpr A_long version = kAEGPStreamSuiteVersion7;
};
template <>
struct PF_SuiteInfo<AEGP_StreamSuite10> {
    static constexpr const char* name = kAEGPStreamSuite;
    // The name is the same as for version 7, so the version number alone tells the two requests
    // apart.
    static constexpr A_long version = kAEGPStreamSuiteVersion10;
};

inline constexpr const char* kAEGPDynamicStreamSuite = "AEGP Dynamic Stream Suite";
inline constexpr A_long kAEGPDynamicStreamSuiteVersion2 = 2;
inline constexpr A_long kAEGPDynamicStreamSuiteVersion5 = 5;

// Both versions of the Dynamic Stream Suite serve the same calls.
struct AEGP_DynamicStreamCalls {
    // The stream group that holds the stream (a mask's outline: the mask's own group, which
    // carries the mask's name).
    A_Err (*AEGP_GetNewParentStreamRef)(AEGP_StreamRefH stream, AEGP_StreamRefH* parent);
    A_Err (*AEGP_SetStreamName)(AEGP_StreamRefH stream, const A_UTF16Char* name);
    // The flag argument names the bit and `set` says whether to turn it on or off, so clearing the
    // hidden state still passes AEGP_DynStreamFlag_HIDDEN.
    A_Err (*AEGP_SetDynamicStreamFlag)(AEGP_StreamRefH stream, AEGP_DynStreamFlags flag, A_Boolean undoable,
                                       A_Boolean set);
};
struct AEGP_DynamicStreamSuite2 : AEGP_DynamicStreamCalls {};
struct AEGP_DynamicStreamSuite5 : AEGP_DynamicStreamCalls {};
template <>
struct PF_SuiteInfo<AEGP_DynamicStreamSuite2> {
    static constexpr const char* name = kAEGPDynamicStreamSuite;
    static constexpr A_long version = kAEGPDynamicStreamSuiteVersion2;
};
template <>
struct PF_SuiteInfo<AEGP_DynamicStreamSuite5> {
    static constexpr const char* name = kAEGPDynamicStreamSuite;
    static constexpr A_long version = kAEGPDynamicStreamSuiteVersion5;
};

inline constexpr const char* kAEGPEffectSuite = "AEGP Effect Suite";
inline constexpr A_long kAEGPEffectSuiteVersion2 = 2;

// Ends the reference from AEGP_GetNewEffectForEffect; the effect remains applied to its layer.
struct AEGP_EffectSuite2 {
    A_Err (*AEGP_DisposeEffect)(AEGP_EffectRefH effect);
};
template <>
struct PF_SuiteInfo<AEGP_EffectSuite2> {
    static constexpr const char* name = kAEGPEffectSuite;
    static constexpr A_long version = kAEGPEffectSuiteVersion2;
};

inline constexpr const char* kAEGPMemorySuite = "AEGP Memory Suite";
inline constexpr A_long kAEGPMemorySuiteVersion1 = 1;

// Content is reached in a fixed order: lock the handle, use the pointer, unlock, then free. Text
// from AEGP_GetStreamName must be copied out before the unlock.
struct AEGP_MemorySuite1 {
    A_Err (*AEGP_FreeMemHandle)(AEGP_MemHandle handle);
    A_Err (*AEGP_LockMemHandle)(AEGP_MemHandle handle, void** ptr);
    A_Err (*AEGP_UnlockMemHandle)(AEGP_MemHandle handle);
    // The size is in bytes, not characters: a four-letter UTF-16 name with its terminating zero
    // takes 10 bytes.
    A_Err (*AEGP_GetMemHandleSize)(AEGP_MemHandle handle, AEGP_MemSize* size);
};
template <>
struct PF_SuiteInfo<AEGP_MemorySuite1> {
    static constexpr const char* name = kAEGPMemorySuite;
    static constexpr A_long version = kAEGPMemorySuiteVersion1;
};
