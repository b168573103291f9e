#pragma once
// The effect suites of the host (acquired through SPBasicSuite by name and version).
#include "platform/hostapi/BasicSuite.h"
#include "platform/hostapi/HostErrors.h"
#include "platform/hostapi/HostTypes.h"
#include "platform/hostapi/Params.h"
#include "platform/hostapi/Worlds.h"

inline constexpr const char* kPFHandleSuite = "PF Handle Suite";
inline constexpr A_long kPFHandleSuiteVersion2 = 2;

// Movable memory. A new handle's content is unspecified; it does not move while the handle
// lives. Lock and unlock nest.
struct PF_HandleSuite2 {
    PF_Handle (*host_new_handle)(A_HandleSize size);
    void* (*host_lock_handle)(PF_Handle handle);
    void (*host_unlock_handle)(PF_Handle handle);
    void (*host_dispose_handle)(PF_Handle handle);
    A_HandleSize (*host_get_handle_size)(PF_Handle handle);
};
template <>
struct PF_SuiteInfo<PF_HandleSuite2> {
    static constexpr const char* name = kPFHandleSuite;
    static constexpr A_long version = kPFHandleSuiteVersion2;
};

inline constexpr const char* kPFParamUtilsSuite = "PF Param Utils Suite";
inline constexpr A_long kPFParamUtilsSuiteVersion3 = 3;

struct PF_ParamUtilsSuite3 {
    // Takes the parameter's new UI state (name, flags, ui_flags) from a copy of its record.
    PF_Err (*PF_UpdateParamUI)(PF_ProgPtr effect_ref, PF_ParamIndex param_index, const PF_ParamDef* defP);
    // The state of a parameter's content from `start` over `duration`.
    PF_Err (*PF_GetCurrentState)(PF_ProgPtr effect_ref, PF_ParamIndex param_index, const A_Time* start,
                                 const A_Time* duration, PF_State* state);
};
template <>
struct PF_SuiteInfo<PF_ParamUtilsSuite3> {
    static constexpr const char* name = kPFParamUtilsSuite;
    static constexpr A_long version = kPFParamUtilsSuiteVersion3;
};

inline constexpr const char* kPFWorldSuite = "PF World Suite";
inline constexpr A_long kPFWorldSuiteVersion2 = 2;

struct PF_WorldSuite2 {
    PF_Err (*PF_GetPixelFormat)(const PF_EffectWorld* world, PF_PixelFormat* pixel_format);
};
template <>
struct PF_SuiteInfo<PF_WorldSuite2> {
    static constexpr const char* name = kPFWorldSuite;
    static constexpr A_long version = kPFWorldSuiteVersion2;
};

inline constexpr const char* kPFGPUDeviceSuite = "PF GPU Device Suite";
inline constexpr A_long kPFGPUDeviceSuiteVersion1 = 1;

struct PF_GPUDeviceSuite1 {
    // The device memory of a GPU world.
    PF_Err (*GetGPUWorldData)(PF_ProgPtr effect_ref, PF_EffectWorld* world, void** pixels);
};
template <>
struct PF_SuiteInfo<PF_GPUDeviceSuite1> {
    static constexpr const char* name = kPFGPUDeviceSuite;
    static constexpr A_long version = kPFGPUDeviceSuiteVersion1;
};

inline constexpr const char* kPFPathQuerySuite = "PF Path Query Suite";
inline constexpr A_long kPFPathQuerySuiteVersion1 = 1;

// which_layer: the layer whose paths (masks) are counted; the effect's own layer is this one.
inline constexpr PF_ParamIndex PF_LayerIndex_CURRENT = 0;

struct PF_PathQuerySuite1 {
    PF_Err (*num_paths)(PF_ProgPtr effect_ref, PF_ParamIndex which_layer, A_long* num_paths);
};
template <>
struct PF_SuiteInfo<PF_PathQuerySuite1> {
    static constexpr const char* name = kPFPathQuerySuite;
    static constexpr A_long version = kPFPathQuerySuiteVersion1;
};

inline constexpr const char* kPFANSISuite = "PF ANSI Suite";
inline constexpr A_long kPFANSISuiteVersion1 = 1;

struct PF_ANSICallbacksSuite1 {
    A_long (*sprintf)(A_char* buffer, const A_char* format, ...);
    A_char* (*strcpy)(A_char* dest, const A_char* src);
};
template <>
struct PF_SuiteInfo<PF_ANSICallbacksSuite1> {
    static constexpr const char* name = kPFANSISuite;
    static constexpr A_long version = kPFANSISuiteVersion1;
};
