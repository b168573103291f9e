#include "aehost/Masks.h"


#include "aehost/ScopeExit.h"
#include "common/Failure.h"
#include "common/Logging.h"
#include "platform/hostapi/PFSuites.h"

namespace quarn {

namespace {

void check(A_Err err) {
    if (err == A_Err_NONE) return;
    logError("failed with {}. Return!", err);
    failWith("{}", err);
}

// A host reference released through its own call when the scope ends.
template <typename Ref, typename Dispose>
auto disposer(Ref& ref, Dispose dispose) {
    return ScopeExit([&ref, dispose] {
        if (ref) dispose(ref);
    });
}

// The mask's name from a memory handle of zero-terminated UTF-16, bounded by the handle's size.
std::string narrowName(const AEGP_MemorySuite1& memory, AEGP_MemHandle handle) {
    AEGP_MemSize size = 0;
    void* bytes = nullptr;
    check(memory.AEGP_GetMemHandleSize(handle, &size));
    check(memory.AEGP_LockMemHandle(handle, &bytes));
    ScopeExit unlock([&] { memory.AEGP_UnlockMemHandle(handle); });
    std::string name;
    const auto* units = static_cast<const A_UTF16Char*>(bytes);
    const std::size_t count = units ? static_cast<std::size_t>(size / sizeof(A_UTF16Char)) : 0;
    for (std::size_t i = 0; i < count && units[i] != 0; ++i) name.push_back(static_cast<char>(units[i] & 0xFF));
    return name;
}

}  // namespace

std::vector<MaskInfo> collectMasks(CommandContext* context) {
    const PF_InData* in = context->inData;
    SuiteHandler suites(in->pica_basicP);
    const auto& pfInterface = suites.get<AEGP_PFInterfaceSuite1>();
    AEGP_LayerH layer = nullptr;
    check(pfInterface.AEGP_GetEffectLayer(in->effect_ref, &layer));

    std::vector<MaskInfo> masks;
    A_long count = 0;
    if (suites.get<PF_PathQuerySuite1>().num_paths(in->effect_ref, PF_LayerIndex_CURRENT, &count) != PF_Err_NONE)
        return masks;

    const auto& maskSuite = suites.get<AEGP_LayerMaskSuite7>();
    const auto& streams = suites.get<AEGP_StreamSuite10>();
    const auto& streamValues = suites.get<AEGP_StreamSuite7>();
    const auto& dynamicStreams = suites.get<AEGP_DynamicStreamSuite5>();
    const auto& memory = suites.get<AEGP_MemorySuite1>();
    for (A_long i = 0; i < count; ++i) {
        AEGP_MaskRefH mask = nullptr;
        AEGP_StreamRefH outline = nullptr, opacity = nullptr, parent = nullptr;
        check(maskSuite.AEGP_GetLayerMaskByIndex(layer, i, &mask));
        auto disposeMask = disposer(mask, maskSuite.AEGP_DisposeMask);
        check(streams.AEGP_GetNewMaskStream(mask, AEGP_MaskStream_OUTLINE, &outline));
        auto disposeOutline = disposer(outline, streams.AEGP_DisposeStream);
        check(streams.AEGP_GetNewMaskStream(mask, AEGP_MaskStream_OPACITY, &opacity));
        auto disposeOpacity = disposer(opacity, streams.AEGP_DisposeStream);
        check(dynamicStreams.AEGP_GetNewParentStreamRef(outline, &parent));
        auto disposeParent = disposer(parent, streams.AEGP_DisposeStream);

        const A_Time time{in->current_time, in->time_scale};
        AEGP_StreamValue2 value{};
        check(streamValues.AEGP_GetNewStreamValue(opacity, AEGP_LTimeMode_CompTime, &time, false, &value));
        ScopeExit disposeValue([&] { streamValues.AEGP_DisposeStreamValue(&value); });
        if (value.val.one_d <= 0.0) continue;

        AEGP_MemHandle name = nullptr;
        check(streams.AEGP_GetStreamName(parent, false, &name));
        auto freeName = disposer(name, memory.AEGP_FreeMemHandle);
        masks.push_back({narrowName(memory, name), static_cast<float>(value.val.one_d)});
    }
    for (const MaskInfo& mask : masks) logTrace("{}: {}", mask.name, mask.opacity);
    return masks;
}

void addLayerMask(const PF_InData* inData, SuiteHandler& suites, const std::u16string& name, const AEGP_ColorVal& color) {
    AEGP_LayerH layer = nullptr;
    check(suites.get<AEGP_PFInterfaceSuite1>().AEGP_GetEffectLayer(inData->effect_ref, &layer));

    const auto& maskSuite = suites.get<AEGP_LayerMaskSuite7>();
    const auto& streams = suites.get<AEGP_StreamSuite10>();
    const auto& streamValues = suites.get<AEGP_StreamSuite7>();
    const auto& dynamicStreams = suites.get<AEGP_DynamicStreamSuite5>();
    const auto& outlines = suites.get<AEGP_MaskOutlineSuite3>();

    AEGP_MaskRefH mask = nullptr;
    maskSuite.AEGP_CreateNewMask(layer, &mask, nullptr);
    if (!mask) return;
    auto disposeMask = disposer(mask, maskSuite.AEGP_DisposeMask);
    AEGP_StreamRefH outline = nullptr, parent = nullptr;
    check(streams.AEGP_GetNewMaskStream(mask, AEGP_MaskStream_OUTLINE, &outline));
    auto disposeOutline = disposer(outline, streams.AEGP_DisposeStream);
    check(dynamicStreams.AEGP_GetNewParentStreamRef(outline, &parent));
    auto disposeParent = disposer(parent, streams.AEGP_DisposeStream);

    check(maskSuite.AEGP_SetMaskIsRotoBezier(mask, false));
    check(maskSuite.AEGP_SetMaskMode(mask, PF_MaskMode_NONE));
    check(maskSuite.AEGP_SetMaskColor(mask, &color));
    check(dynamicStreams.AEGP_SetStreamName(parent, name.c_str()));

    const A_Time time{inData->current_time, inData->time_scale};
    AEGP_StreamValue2 value{};
    check(streamValues.AEGP_GetNewStreamValue(outline, AEGP_LTimeMode_CompTime, &time, true, &value));
    ScopeExit disposeValue([&] { streamValues.AEGP_DisposeStreamValue(&value); });
    check(outlines.AEGP_SetMaskOutlineOpen(value.val.mask, false));
    check(streamValues.AEGP_SetStreamValue(outline, &value));

    dynamicStreams.AEGP_SetDynamicStreamFlag(outline, AEGP_DynStreamFlag_HIDDEN, true, true);
    dynamicStreams.AEGP_SetDynamicStreamFlag(outline, AEGP_DynStreamFlag_HIDDEN, true, false);
}

}  // namespace quarn
