/*
 * Works on the project around the effect (its masks, streams and layer times) through the AEGP
 * suites. Each function acquires the suites it needs and returns PF_Err_BAD_CALLBACK_PARAM if one
 * is missing, before it takes any reference. The mask functions share forEachMask, which owns the
 * references and lends them to a callback. In projectScenario some references are kept or disposed
 * out of turn on purpose, as the scenario asks.
 */
#include "PluginProject.h"

#include <cstdio>

#include "PluginSuites.h"
#include "Scenarios.h"

namespace hosttest {

// Null text gives an empty string, the same as text that starts with a zero.
std::string utf8FromUtf16(const A_UTF16Char* text) {
    std::string out;
    for (; text && *text; ++text) {
        const unsigned cp = *text;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            // Two bytes: the upper bits go into the first, the lower six into the second. 0xE9
            // becomes 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            // Three bytes, with four, six and six bits: 0x20AC becomes 0xE2 0x82 0xAC.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// Adds a mask to the effect's layer, then sets its mode, colour, name and outline. Once the mask
// exists, each step runs only if those before it succeeded, while the disposals at the end run in
// any case.
PF_Err addBubbleMask(const PF_InData* in) {
    Acquired<AEGP_PFInterfaceSuite1> pf(in);
    Acquired<AEGP_LayerMaskSuite7> masks(in);
    Acquired<AEGP_StreamSuite10> streams(in);
    Acquired<AEGP_DynamicStreamSuite5> dynamic(in);
    Acquired<AEGP_MaskOutlineSuite3> outlines(in);
    if (!pf || !masks || !streams || !dynamic || !outlines) return PF_Err_BAD_CALLBACK_PARAM;
    AEGP_LayerH layer = nullptr;
    AEGP_MaskRefH mask = nullptr;
    A_long index = 0;
    if (A_Err err = pf->AEGP_GetEffectLayer(in->effect_ref, &layer)) return err;
    if (A_Err err = masks->AEGP_CreateNewMask(layer, &mask, &index)) return err;
    AEGP_StreamRefH outline = nullptr;
    AEGP_StreamRefH group = nullptr;
    A_Err err = streams->AEGP_GetNewMaskStream(mask, AEGP_MaskStream_OUTLINE, &outline);
    // The mask's name belongs to the group that contains its outline, so the parent stream is
    // needed for AEGP_SetStreamName below.
    if (!err) err = dynamic->AEGP_GetNewParentStreamRef(outline, &group);
    const AEGP_ColorVal white{1.0, 1.0, 1.0, 1.0};
    if (!err) err = masks->AEGP_SetMaskIsRotoBezier(mask, 0);
    if (!err) err = masks->AEGP_SetMaskMode(mask, PF_MaskMode_NONE);
    if (!err) err = masks->AEGP_SetMaskColor(mask, &white);
    if (!err) err = dynamic->AEGP_SetStreamName(group, u"a bubble pattern");
    const A_Time now{in->current_time, in->time_scale};
    AEGP_StreamValue2 value{};
    bool haveValue = false;
    // `haveValue` records that this call succeeded, apart from `err`, which later steps may set.
    // Only a value that was really obtained is disposed.
    if (!err) haveValue = !(err = streams->AEGP_GetNewStreamValue(outline, AEGP_LTimeMode_CompTime, &now, 1, &value));
    // This changes the outline held in `value`; the mask itself gets it through
    // AEGP_SetStreamValue on the next line.
    if (!err) err = outlines->AEGP_SetMaskOutlineOpen(value.val.mask, 0);
    if (!err) err = streams->AEGP_SetStreamValue(outline, &value);
    // Hides the outline and shows it again, both as undoable steps, so it ends up visible.
    if (!err) err = dynamic->AEGP_SetDynamicStreamFlag(outline, AEGP_DynStreamFlag_HIDDEN, 1, 1);
    if (!err) err = dynamic->AEGP_SetDynamicStreamFlag(outline, AEGP_DynStreamFlag_HIDDEN, 1, 0);
    if (haveValue) streams->AEGP_DisposeStreamValue(&value);
    if (group) streams->AEGP_DisposeStream(group);
    if (outline) streams->AEGP_DisposeStream(outline);
    masks->AEGP_DisposeMask(mask);
    return err;
}

PF_Err setStreamHidden(const PF_InData* in, PF_ParamIndex index, bool hidden) {
    Acquired<AEGP_PFInterfaceSuite1> pf(in);
    Acquired<AEGP_StreamSuite10> streams(in);
    Acquired<AEGP_DynamicStreamSuite5> dynamic(in);
    Acquired<AEGP_EffectSuite2> effects(in);
    if (!pf || !streams || !dynamic || !effects) return PF_Err_BAD_CALLBACK_PARAM;
    AEGP_EffectRefH effect = nullptr;
    // The new effect reference belongs to this function, so every path after this line has to
    // reach AEGP_DisposeEffect.
    if (A_Err err = pf->AEGP_GetNewEffectForEffect(in->effect_ref, &effect)) return err;
    AEGP_StreamRefH stream = nullptr;
    A_Err err = streams->AEGP_GetNewEffectStreamByIndex(effect, index, &stream);
    // The 0 keeps this change out of the undo history, as it only follows the state of another
    // parameter.
    if (!err) err = dynamic->AEGP_SetDynamicStreamFlag(stream, AEGP_DynStreamFlag_HIDDEN, 0, hidden ? 1 : 0);
    if (stream) streams->AEGP_DisposeStream(stream);
    effects->AEGP_DisposeEffect(effect);
    return err;
}

namespace {

// Calls `visit(mask, group stream, opacity stream)` for every mask, disposing all it took.
template <typename Visit>
PF_Err forEachMask(const PF_InData* in, Visit visit) {
    Acquired<PF_PathQuerySuite1> paths(in);
    Acquired<AEGP_PFInterfaceSuite1> pf(in);
    Acquired<AEGP_LayerMaskSuite7> masks(in);
    Acquired<AEGP_StreamSuite10> streams(in);
    Acquired<AEGP_DynamicStreamSuite5> dynamic(in);
    if (!paths || !pf || !masks || !streams || !dynamic) return PF_Err_BAD_CALLBACK_PARAM;
    AEGP_LayerH layer = nullptr;
    A_long count = 0;
    if (PF_Err err = paths->num_paths(in->effect_ref, PF_LayerIndex_CURRENT, &count)) return err;
    if (A_Err err = pf->AEGP_GetEffectLayer(in->effect_ref, &layer)) return err;
    for (A_long i = 0; i < count; ++i) {
        AEGP_MaskRefH mask = nullptr;
        // Returning here leaves nothing behind, because the references of earlier masks were
        // released at the end of their own turns.
        if (A_Err err = masks->AEGP_GetLayerMaskByIndex(layer, i, &mask)) return err;
        AEGP_StreamRefH outline = nullptr, opacity = nullptr, group = nullptr;
        A_Err err = streams->AEGP_GetNewMaskStream(mask, AEGP_MaskStream_OUTLINE, &outline);
        if (!err) err = streams->AEGP_GetNewMaskStream(mask, AEGP_MaskStream_OPACITY, &opacity);
        if (!err) err = dynamic->AEGP_GetNewParentStreamRef(outline, &group);
        // The callback only borrows the streams and must not dispose them. An error from it ends
        // the loop, but only after this mask's references are released.
        if (!err) err = visit(i, group, opacity, *streams);
        if (group) streams->AEGP_DisposeStream(group);
        if (opacity) streams->AEGP_DisposeStream(opacity);
        if (outline) streams->AEGP_DisposeStream(outline);
        masks->AEGP_DisposeMask(mask);
        if (err) return err;
    }
    return PF_Err_NONE;
}

}  // namespace

// Appends one "name=opacity;" entry per mask to `text`. If a later mask fails, the entries already
// added stay in it.
PF_Err describeMasks(const PF_InData* in, std::string& text) {
    Acquired<AEGP_MemorySuite1> memory(in);
    if (!memory) return PF_Err_BAD_CALLBACK_PARAM;
    return forEachMask(in, [&](A_long, AEGP_StreamRefH group, AEGP_StreamRefH opacity, const AEGP_StreamSuite10& streams) {
        const A_Time now{in->current_time, in->time_scale};
        AEGP_StreamValue2 value{};
        if (A_Err err = streams.AEGP_GetNewStreamValue(opacity, AEGP_LTimeMode_CompTime, &now, 0, &value)) return err;
        // Copied out before the value is disposed on the next line.
        const double percent = value.val.one_d;
        streams.AEGP_DisposeStreamValue(&value);
        AEGP_MemHandle name = nullptr;
        if (A_Err err = streams.AEGP_GetStreamName(group, 0, &name)) return err;
        void* chars = nullptr;
        memory->AEGP_LockMemHandle(name, &chars);
        char number[32];
        // "%g" drops trailing zeros, so an opacity of 100 gives "100" and 50.5 gives "50.5".
        std::snprintf(number, sizeof number, "%g", percent);
        // `chars` is valid only while the handle is locked, so the name is converted and appended
        // before the unlock.
        text += utf8FromUtf16(static_cast<const A_UTF16Char*>(chars)) + "=" + number + ";";
        memory->AEGP_UnlockMemHandle(name);
        memory->AEGP_FreeMemHandle(name);
        // Spelled as A_Err so that all returns of the lambda have one type, which its deduced
        // return type requires.
        return A_Err{A_Err_NONE};
    });
}

PF_Err renameEveryMask(const PF_InData* in) {
    Acquired<AEGP_DynamicStreamSuite5> dynamic(in);
    if (!dynamic) return PF_Err_BAD_CALLBACK_PARAM;
    return forEachMask(in, [&](A_long i, AEGP_StreamRefH group, AEGP_StreamRefH, const AEGP_StreamSuite10&) {
        // Masks are indexed from 0 but named from 1, so the first becomes "renamed 1".
        const std::string name = "renamed " + std::to_string(i + 1);
        // Widening character by character is enough because the name is plain ASCII.
        const std::u16string wide(name.begin(), name.end());
        return dynamic->AEGP_SetStreamName(group, wide.c_str());
    });
}

// Both times are in layer time. If the layer or its in point cannot be read, `duration` keeps the
// caller's value.
PF_Err layerTimeSpan(const PF_InData* in, A_Time& inPoint, A_Time& duration) {
    Acquired<AEGP_PFInterfaceSuite1> pf(in);
    Acquired<AEGP_LayerSuite14> layers(in);
    if (!pf || !layers) return PF_Err_BAD_CALLBACK_PARAM;
    AEGP_LayerH layer = nullptr;
    if (A_Err err = pf->AEGP_GetEffectLayer(in->effect_ref, &layer)) return err;
    if (A_Err err = layers->AEGP_GetLayerInPoint(layer, AEGP_LTimeMode_LayerTime, &inPoint)) return err;
    return layers->AEGP_GetLayerDuration(layer, AEGP_LTimeMode_LayerTime, &duration);
}

PF_Err projectScenario(const PF_InData* in, int scenario) {
    Acquired<AEGP_PFInterfaceSuite1> pf(in);
    Acquired<AEGP_StreamSuite10> streams(in);
    Acquired<AEGP_EffectSuite2> effects(in);
    Acquired<AEGP_LayerMaskSuite7> masks(in);
    Acquired<AEGP_MemorySuite1> memory(in);
    // All five suites are required before the scenario is looked at, so without one of them
    // smartPreRender fails even in the `clean` scenario.
    if (!pf || !streams || !effects || !masks || !memory) return PF_Err_BAD_CALLBACK_PARAM;
    AEGP_EffectRefH effect = nullptr;
    AEGP_StreamRefH stream = nullptr;
    switch (scenario) {
        case leakEffectRef: return pf->AEGP_GetNewEffectForEffect(in->effect_ref, &effect);
        case leakStream:
        case staleStream:
            pf->AEGP_GetNewEffectForEffect(in->effect_ref, &effect);
            streams->AEGP_GetNewEffectStreamByIndex(effect, gainParam, &stream);
            if (scenario == staleStream) {
                streams->AEGP_DisposeStream(stream);
                streams->AEGP_DisposeStream(stream);
            }
            // The effect reference is given back in both cases, so the stream is the only thing
            // these scenarios are about.
            return effects->AEGP_DisposeEffect(effect);
        case leakMask: {
            AEGP_LayerH layer = nullptr;
            AEGP_MaskRefH mask = nullptr;
            pf->AEGP_GetEffectLayer(in->effect_ref, &layer);
            // Takes the layer's first mask, so the layer needs at least one; the result of the
            // lookup is returned.
            return masks->AEGP_GetLayerMaskByIndex(layer, 0, &mask);
        }
        case leakStreamValue:
        case leakMemHandle:
        case freeLockedMem: {
            pf->AEGP_GetNewEffectForEffect(in->effect_ref, &effect);
            streams->AEGP_GetNewEffectStreamByIndex(effect, gainParam, &stream);
            if (scenario == leakStreamValue) {
                const A_Time now{in->current_time, in->time_scale};
                AEGP_StreamValue2 value{};
                streams->AEGP_GetNewStreamValue(stream, AEGP_LTimeMode_CompTime, &now, 0, &value);
            } else {
                AEGP_MemHandle name = nullptr;
                streams->AEGP_GetStreamName(stream, 0, &name);
                if (scenario == freeLockedMem) {
                    void* chars = nullptr;
                    memory->AEGP_LockMemHandle(name, &chars);
                    memory->AEGP_FreeMemHandle(name);
                }
            }
            // Stream and effect are disposed in all three cases, which leaves the stream value or
            // the name handle as the one thing for the host to notice.
            streams->AEGP_DisposeStream(stream);
            return effects->AEGP_DisposeEffect(effect);
        }
        default: return PF_Err_NONE;
    }
}

}  // namespace hosttest
