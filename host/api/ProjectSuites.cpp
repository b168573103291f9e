// The project (AEGP) suites: the effect layer, its masks and their streams, effect streams,
// effect references and memory handles.
#include <cstring>

#include "host/api/CallbackGuard.h"
#include "host/api/ServedCalls.h"
#include "host/api/Utf16.h"
#include "host/state/ParamKind.h"

namespace quarn::host {

namespace {

// Answers both a failed guard and a refused argument, so a plug-in sees the same code for either;
// the breach text tells them apart.
constexpr A_Err failed = PF_Err_BAD_CALLBACK_PARAM;

// Looks for the kind as well as the handle, so a mask handle passed where a stream is expected is
// reported like a dead one. Call it with the host's lock held; after a null result the caller just
// returns, as the breach is already recorded.
AegpObject* live(HostState& s, const void* handle, AegpKind kind, const char* call) {
    AegpObject* object = s.aegp.find(handle, kind);
    if (!object)
        s.breach(BreachKind::unknownReference, std::string(call) + " of a " + aegpKindName(kind) + " that is not alive");
    return object;
}

// The project suites know a single layer, the one the effect is applied to, so one comparison
// settles whether a layer handle is valid.
bool isEffectLayer(HostState& s, AEGP_LayerH layer, const char* call) {
    if (layer == s.effectLayerHandle()) return true;
    s.breach(BreachKind::unknownReference, std::string(call) + " of a layer the host did not give");
    return false;
}

// Project objects hold a mask's id and not its address, and the mask is looked up anew on each
// call. The result is null when no mask has that id, which callers must test.
Mask* maskOf(HostState& s, const AegpObject& object) { return s.composition.maskById(object.maskId); }

// Creates a project object and returns its handle in the suite's own type. Callers that have to
// fill in fields such as maskId or stream pass made to get at the object itself. The current
// command is recorded with the object.
template <typename Handle>
Handle newObject(HostState& s, AegpKind kind, AegpObject** made = nullptr) {
    AegpObject& object = s.aegp.create(kind, s.command);
    if (made) *made = &object;
    return AegpObjects::handleOf<Handle>(object);
}

// A zero scale gives 0.0 instead of a division by zero. A value of 50 at scale 25 gives 2.0.
double seconds(const A_Time& time) { return time.scale ? static_cast<double>(time.value) / time.scale : 0.0; }

// PF Interface Suite

A_Err getEffectLayer(PF_ProgPtr ref, AEGP_LayerH* layer) {
    // Hands out the handle that isEffectLayer compares against. No project object is created, so
    // the plug-in has nothing to dispose of.
    const char* call = "AEGP_GetEffectLayer";
    return withHost(ref, call, failed, [&](HostState& s) -> A_Err {
        if (missing(s, layer, call, "a layer pointer")) return failed;
        *layer = nullptr;
        // The output was set to null just before, so an injected failure leaves no old handle
        // behind.
        if (const auto err = s.faults.failure(HostCall::effectLayer)) return *err;
        *layer = s.effectLayerHandle();
        return A_Err_NONE;
    });
}

// Each success creates another effect reference, which lives until it is passed to
// AEGP_DisposeEffect.
A_Err getNewEffectForEffect(PF_ProgPtr ref, AEGP_EffectRefH* effect) {
    const char* call = "AEGP_GetNewEffectForEffect";
    return withHost(ref, call, failed, [&](HostState& s) -> A_Err {
        if (missing(s, effect, call, "an effect pointer")) return failed;
        *effect = nullptr;
        if (const auto err = s.faults.failure(HostCall::newEffectRef)) return *err;
        *effect = newObject<AEGP_EffectRefH>(s, AegpKind::effectRef);
        return A_Err_NONE;
    });
}

// Layer Suite

A_Err layerTime(AEGP_LayerH layer, A_Time* time, bool inPoint, const char* call) {
    // Shared by the in-point and duration calls, which differ in the field they read and in the
    // name used for reports. Both drop their time mode, so the stored times are returned whichever
    // mode is asked for.
    return withActiveHost(call, failed, [&](HostState& s) -> A_Err {
        if (!isEffectLayer(s, layer, call) || missing(s, time, call, "a time")) return failed;
        if (const auto err = s.faults.failure(HostCall::layerTime)) return *err;
        const EffectLayer& l = s.composition.effectLayer();
        *time = inPoint ? l.inPoint : l.duration;
        return A_Err_NONE;
    });
}

A_Err getLayerInPoint(AEGP_LayerH layer, AEGP_LTimeMode, A_Time* time) {
    return layerTime(layer, time, true, "AEGP_GetLayerInPoint");
}

A_Err getLayerDuration(AEGP_LayerH layer, AEGP_LTimeMode, A_Time* time) {
    return layerTime(layer, time, false, "AEGP_GetLayerDuration");
}

// Layer Mask Suite

A_Err getLayerMaskByIndex(AEGP_LayerH layer, A_long index, AEGP_MaskRefH* mask) {
    // Returns a new reference object on each call, even for the same index. Two references to one
    // mask carry the same id, so a change made through one is seen through the other.
    const char* call = "AEGP_GetLayerMaskByIndex";
    return withActiveHost(call, failed, [&](HostState& s) -> A_Err {
        if (!isEffectLayer(s, layer, call) || missing(s, mask, call, "a mask pointer")) return failed;
        *mask = nullptr;
        // The size is cast to a signed type so that the comparison with index is signed on both
        // sides; negative values are caught separately.
        if (index < 0 || index >= static_cast<A_long>(s.composition.masks().size())) {
            s.breach(BreachKind::badArgument, std::string(call) + " of index " + std::to_string(index));
            return PF_Err_INVALID_INDEX;
        }
        if (const auto err = s.faults.failure(HostCall::maskByIndex)) return *err;
        AegpObject* object = nullptr;
        *mask = newObject<AEGP_MaskRefH>(s, AegpKind::mask, &object);
        // From here on the id identifies the mask, so the reference does not depend on the mask's
        // position in the list.
        object->maskId = s.composition.masks()[static_cast<std::size_t>(index)].id;
        return A_Err_NONE;
    });
}

// Ends the reference and leaves the mask itself in the composition. Streams already taken from it
// keep working, as they carry their own copy of the mask id.
A_Err disposeMask(AEGP_MaskRefH mask) {
    const char* call = "AEGP_DisposeMask";
    return withActiveHost(call, failed, [&](HostState& s) -> A_Err {
        AegpObject* object = live(s, mask, AegpKind::mask, call);
        if (!object) return failed;
        s.aegp.release(*object);
        return A_Err_NONE;
    });
}

// Adds a mask to the composition and returns a reference to it, as getLayerMaskByIndex would. The
// index output is optional, unlike the mask pointer.
A_Err createNewMask(AEGP_LayerH layer, AEGP_MaskRefH* mask, A_long* index) {
    const char* call = "AEGP_CreateNewMask";
    return withActiveHost(call, failed, [&](HostState& s) -> A_Err {
        if (!isEffectLayer(s, layer, call) || missing(s, mask, call, "a mask pointer")) return failed;
        *mask = nullptr;
        if (const auto err = s.faults.failure(HostCall::createMask)) return *err;
        auto& masks = s.composition.masks();
        // The name is built before the mask is added, hence the + 1: with 2 masks present the new
        // one is called "Mask 3".
        const Mask& made = s.composition.addMask(utf16FromUtf8("Mask " + std::to_string(masks.size() + 1)));
        AegpObject* object = nullptr;
        *mask = newObject<AEGP_MaskRefH>(s, AegpKind::mask, &object);
        object->maskId = made.id;
        // masks is a reference, so the size now includes the new mask. In the case of 2 earlier
        // masks it is 3, and the index returned is 2.
        if (index) *index = static_cast<A_long>(masks.size()) - 1;
        return A_Err_NONE;
    });
}

// Carries the three mask setters: it resolves the reference to its mask under the lock and applies
// the change there. A dead reference is reported by live; a reference whose mask no longer exists
// yields failed without a report. The change runs with the lock held, so it must not call back
// into a guarded function.
template <typename Change>
A_Err changeMask(AEGP_MaskRefH mask, const char* call, Change change) {
    return withActiveHost(call, failed, [&](HostState& s) -> A_Err {
        AegpObject* object = live(s, mask, AegpKind::mask, call);
        Mask* target = object ? maskOf(s, *object) : nullptr;
        if (!target) return failed;
        change(*target);
        return A_Err_NONE;
    });
}

A_Err setMaskIsRotoBezier(AEGP_MaskRefH mask, A_Boolean on) {
    return changeMask(mask, "AEGP_SetMaskIsRotoBezier", [&](Mask& m) { m.rotoBezier = on != 0; });
}

A_Err setMaskMode(AEGP_MaskRefH mask, PF_MaskMode mode) {
    return changeMask(mask, "AEGP_SetMaskMode", [&](Mask& m) { m.mode = mode; });
}

A_Err setMaskColor(AEGP_MaskRefH mask, const AEGP_ColorVal* color) {
    // The null test has to come before changeMask, because the lambda dereferences the pointer.
    if (!color) return failed;
    return changeMask(mask, "AEGP_SetMaskColor", [&](Mask& m) { m.color = *color; });
}

// Mask Outline Suite

A_Err isMaskOutlineOpen(AEGP_MaskOutlineValH outline, A_Boolean* open) {
    // Reads the outline held by the value object, as getNewStreamValue filled it, and not the mask
    // in the composition.
    const char* call = "AEGP_IsMaskOutlineOpen";
    return withActiveHost(call, failed, [&](HostState& s) -> A_Err {
        AegpObject* object = live(s, outline, AegpKind::outline, call);
        if (!object || missing(s, open, call, "a flag")) return failed;
        *open = object->outline.open ? 1 : 0;
        return A_Err_NONE;
    });
}

// Changes the value object's outline alone. The mask takes it over when the plug-in passes the
// value to AEGP_SetStreamValue; until then the composition is unchanged.
A_Err setMaskOutlineOpen(AEGP_MaskOutlineValH outline, A_Boolean open) {
    const char* call = "AEGP_SetMaskOutlineOpen";
    return withActiveHost(call, failed, [&](HostState& s) -> A_Err {
        AegpObject* object = live(s, outline, AegpKind::outline, call);
        if (!object) return failed;
        object->outline.open = open != 0;
        return A_Err_NONE;
    });
}

// Stream Suite

A_Err getNewEffectStreamByIndex(AEGP_EffectRefH effect, PF_ParamIndex index, AEGP_StreamRefH* stream) {
    // The effect reference is checked for being alive and plays no further part: the stream is
    // tied to the host's one effect through paramIndex. The new stream therefore outlives the
    // disposal of that reference.
    const char* call = "AEGP_GetNewEffectStreamByIndex";
    return withActiveHost(call, failed, [&](HostState& s) -> A_Err {
        if (!live(s, effect, AegpKind::effectRef, call) || missing(s, stream, call, "a stream pointer")) return failed;
        *stream = nullptr;
        if (!s.composition.params().valid(index)) {
            s.breach(BreachKind::badArgument, std::string(call) + " of index " + std::to_string(index));
            return PF_Err_INVALID_INDEX;
        }
        if (const auto err = s.faults.failure(HostCall::effectStream)) return *err;
        AegpObject* object = nullptr;
        *stream = newObject<AEGP_StreamRefH>(s, AegpKind::stream, &object);
        // The kind decides which fields of the object count: paramIndex for an effect parameter,
        // maskId for the mask kinds. Later calls switch on it, so it must be set before the handle
        // is used.
        object->stream = StreamKind::effectParam;
        object->paramIndex = index;
        return A_Err_NONE;
    });
}

// Makes a stream for a mask's outline or opacity. The caller ends it with AEGP_DisposeStream,
// independently of the mask reference it came from.
A_Err getNewMaskStream(AEGP_MaskRefH mask, AEGP_MaskStream which, AEGP_StreamRefH* stream) {
    const char* call = "AEGP_GetNewMaskStream";
    return withActiveHost(call, failed, [&](HostState& s) -> A_Err {
        AegpObject* maskObject = live(s, mask, AegpKind::mask, call);
        if (!maskObject || missing(s, stream, call, "a stream pointer")) return failed;
        *stream = nullptr;
        // Other selectors are refused without a breach. The check also lets the choice below treat
        // everything that is not the outline as opacity.
        if (which != AEGP_MaskStream_OUTLINE && which != AEGP_MaskStream_OPACITY) return failed;
        if (const auto err = s.faults.failure(HostCall::maskStream)) return *err;
        AegpObject* object = nullptr;
        *stream = newObject<AEGP_StreamRefH>(s, AegpKind::stream, &object);
        object->stream = which == AEGP_MaskStream_OUTLINE ? StreamKind::maskOutline : StreamKind::maskOpacity;
        // Read after another object was created, so it relies on AegpObjects leaving existing
        // objects in place when it adds one.
        object->maskId = maskObject->maskId;
        return A_Err_NONE;
    });
}

// Releases the stream object only. Values taken from the stream have records of their own and
// still need AEGP_DisposeStreamValue.
A_Err disposeStream(AEGP_StreamRefH stream) {
    const char* call = "AEGP_DisposeStream";
    return withActiveHost(call, failed, [&](HostState& s) -> A_Err {
        AegpObject* object = live(s, stream, AegpKind::stream, call);
        if (!object) return failed;
        s.aegp.release(*object);
        return A_Err_NONE;
    });
}

// Group streams carry the mask's own name, which a plug-in can change, while outline and opacity
// streams have fixed ones. A group whose mask is gone gets an empty name.
std::u16string streamName(HostState& s, const AegpObject& stream) {
    switch (stream.stream) {
        case StreamKind::maskGroup: {
            const Mask* mask = maskOf(s, stream);
            return mask ? mask->name : std::u16string();
        }
        case StreamKind::maskOutline: return u"Mask Path";
        case StreamKind::maskOpacity: return u"Mask Opacity";
        case StreamKind::effectParam: {
            const PF_ParamDef& def = s.composition.params().def(stream.paramIndex);
            // The length is limited to the field, so the conversion cannot read past it even if no
            // zero is found.
            return utf16FromUtf8(std::string(def.name, strnlen(def.name, sizeof def.name)));
        }
    }
    return {};
}

// Returns the name in a new memory handle that belongs to the plug-in, which frees it with
// AEGP_FreeMemHandle. The unnamed flag is ignored, so there is one form of each name.
A_Err getStreamName(AEGP_StreamRefH stream, A_Boolean, AEGP_MemHandle* name) {
    const char* call = "AEGP_GetStreamName";
    return withActiveHost(call, failed, [&](HostState& s) -> A_Err {
        AegpObject* object = live(s, stream, AegpKind::stream, call);
        if (!object || missing(s, name, call, "a memory handle pointer")) return failed;
        *name = nullptr;
        if (const auto err = s.faults.failure(HostCall::streamName)) return *err;
        const std::u16string text = streamName(s, *object);
        // Counts bytes and includes the closing zero: "Mask Path" has 9 characters, which makes 10
        // units of 2 bytes, or 20 bytes. c_str() supplies that zero for the copy.
        const std::size_t bytes = (text.size() + 1) * sizeof(A_UTF16Char);
        HandleRecord* record = s.handles.create(bytes, HandleKind::memory, HandleOwner::plugin, s.command);
        // The name output is already null here, so the caller is left without a handle to free.
        if (!record) return PF_Err_OUT_OF_MEMORY;
        std::memcpy(record->content, text.c_str(), bytes);
        *name = static_cast<AEGP_MemHandle>(record->key());
        return A_Err_NONE;
    });
}

// Reads the stream's value into a local result and records that a value is outstanding, which
// disposeStreamValue later looks up. The refusals all come before an object is created, so a
// failed call leaves nothing to dispose of and the caller's record untouched.
A_Err getNewStreamValue(AEGP_StreamRefH stream, AEGP_LTimeMode, const A_Time* time, A_Boolean,
                        AEGP_StreamValue2* value) {
    const char* call = "AEGP_GetNewStreamValue";
    return withActiveHost(call, failed, [&](HostState& s) -> A_Err {
        AegpObject* object = live(s, stream, AegpKind::stream, call);
        if (!object || missing(s, time, call, "a time") || missing(s, value, call, "a value")) return failed;
        if (const auto err = s.faults.failure(HostCall::streamValue)) return *err;
        AEGP_StreamValue2 result{};
        // disposeStreamValue matches a value to its record by this handle, so the plug-in must
        // leave it in place.
        result.streamH = stream;
        AegpObject* outline = nullptr;
        switch (object->stream) {
            case StreamKind::maskOpacity: {
                const Mask* mask = maskOf(s, *object);
                if (!mask) return failed;
                // Opacity depends on the requested time, converted to seconds; the outline and
                // parameter cases below do not use the time.
                result.val.one_d = mask->opacityAt(seconds(*time));
                break;
            }
            case StreamKind::maskOutline: {
                const Mask* mask = maskOf(s, *object);
                if (!mask) return failed;
                result.val.mask = newObject<AEGP_MaskOutlineValH>(s, AegpKind::outline, &outline);
                // The value gets its own copy of the outline, so edits to it do not reach the mask
                // before AEGP_SetStreamValue.
                outline->outline = mask->outline;
                break;
            }
            case StreamKind::effectParam: {
                // The value of an effect parameter's stream, as AEGP reads it.
                const auto number = paramNumber(s.composition.params().def(object->paramIndex));
                // Parameters without a numeric value have no stream value here, and the call fails
                // without a report.
                if (!number) return failed;
                result.val.one_d = *number;
                break;
            }
            // A group stream exists to reach its mask's name and flags and has no value to read.
            case StreamKind::maskGroup: return failed;
        }
        // This object is bookkeeping: its handle is not given to the plug-in. It stands for one
        // value that has to be disposed of.
        AegpObject* made = nullptr;
        newObject<void*>(s, AegpKind::streamValue, &made);
        made->streamOf = object->handle;
        // 0 marks a value without an outline. The outline pointer is used after a further object
        // was created, which again relies on existing objects not moving.
        made->outlineOf = outline ? outline->handle : 0;
        *value = result;
        return A_Err_NONE;
    });
}

// Finds the bookkeeping object for a value by the stream handle and, where there is one, the
// outline handle. The stream itself need not be alive any more, as only the handle numbers are
// compared.
A_Err disposeStreamValue(AEGP_StreamValue2* value) {
    const char* call = "AEGP_DisposeStreamValue";
    return withActiveHost(call, failed, [&](HostState& s) -> A_Err {
        if (missing(s, value, call, "a value")) return failed;
        AegpObject* found = nullptr;
        // Values of one stream without outlines cannot be told apart, and need not be: two opacity
        // values have two records, each disposal releases one, and a third is reported. val.mask
        // is compared only for a record that has an outline, since other values hold a number
        // there.
        s.aegp.forEachLive([&](AegpObject& o) {
            if (!found && o.kind == AegpKind::streamValue &&
                o.streamOf == reinterpret_cast<AegpObject::Handle>(value->streamH) &&
                (!o.outlineOf || o.outlineOf == reinterpret_cast<AegpObject::Handle>(value->val.mask)))
                found = &o;
        });
        if (!found) {
            s.breach(BreachKind::unknownReference, std::string(call) + " of a value that is not alive");
            return failed;
        }
        // The outline goes with its value, so the plug-in does not dispose of it separately. It
        // must be released first, because its handle is read from the record that the next line
        // releases.
        if (AegpObject* outline = s.aegp.find(found->outlineOf)) s.aegp.release(*outline);
        s.aegp.release(*found);
        return A_Err_NONE;
    });
}

// Writes a value back to the mask or parameter behind the stream. The stream argument decides the
// target; value->streamH is not consulted, so a value read from one stream can be set on another
// of the same kind.
A_Err setStreamValue(AEGP_StreamRefH stream, AEGP_StreamValue2* value) {
    const char* call = "AEGP_SetStreamValue";
    return withActiveHost(call, failed, [&](HostState& s) -> A_Err {
        AegpObject* object = live(s, stream, AegpKind::stream, call);
        if (!object || missing(s, value, call, "a value")) return failed;
        if (const auto err = s.faults.failure(HostCall::setStreamValue)) return *err;
        switch (object->stream) {
            case StreamKind::maskOpacity: {
                Mask* mask = maskOf(s, *object);
                if (!mask) return failed;
                // No time is passed to this call, so the opacity is set without one.
                mask->setOpacity(value->val.one_d);
                return A_Err_NONE;
            }
            case StreamKind::maskOutline: {
                Mask* mask = maskOf(s, *object);
                // The outline must still be alive, so a value has to be set before it is disposed
                // of.
                AegpObject* outline = live(s, value->val.mask, AegpKind::outline, call);
                if (!mask || !outline) return failed;
                // Copies the edited outline into the mask, the step that makes changes such as
                // setMaskOutlineOpen take effect. The value object remains and still has to be
                // disposed of.
                mask->outline = outline->outline;
                return A_Err_NONE;
            }
            case StreamKind::effectParam:
                // setNumber may throw, and an exception must not leave through a callback into the
                // plug-in, so it is turned into an error code.
                try {
                    s.composition.params().setNumber(object->paramIndex, value->val.one_d);
                } catch (const std::exception&) {
                    return failed;
                }
                return A_Err_NONE;
            case StreamKind::maskGroup: return failed;
        }
        // Reached only if the kind matches none of the cases; it gives the lambda a result on
        // every path.
        return failed;
    });
}

// Dynamic Stream Suite

A_Err getNewParentStreamRef(AEGP_StreamRefH stream, AEGP_StreamRefH* parent) {
    // Gives the group stream of the mask that an outline or opacity stream belongs to. Each call
    // makes a new stream object, which the caller disposes of like any other. Groups and effect
    // parameters have no parent here and are refused.
    const char* call = "AEGP_GetNewParentStreamRef";
    return withActiveHost(call, failed, [&](HostState& s) -> A_Err {
        AegpObject* object = live(s, stream, AegpKind::stream, call);
        if (!object || missing(s, parent, call, "a stream pointer")) return failed;
        *parent = nullptr;
        if (object->stream != StreamKind::maskOutline && object->stream != StreamKind::maskOpacity) return failed;
        if (const auto err = s.faults.failure(HostCall::parentStream)) return *err;
        AegpObject* made = nullptr;
        *parent = newObject<AEGP_StreamRefH>(s, AegpKind::stream, &made);
        made->stream = StreamKind::maskGroup;
        // With the mask id copied, the parent stays usable after the child stream is disposed of.
        made->maskId = object->maskId;
        return A_Err_NONE;
    });
}

// Renames a mask through its group stream, so a plug-in that holds an outline or opacity stream
// must first call AEGP_GetNewParentStreamRef. Other kinds fail, because their names are fixed or
// belong to the parameter.
A_Err setStreamName(AEGP_StreamRefH stream, const A_UTF16Char* name) {
    const char* call = "AEGP_SetStreamName";
    return withActiveHost(call, failed, [&](HostState& s) -> A_Err {
        AegpObject* object = live(s, stream, AegpKind::stream, call);
        if (!object || missing(s, name, call, "a name")) return failed;
        Mask* mask = object->stream == StreamKind::maskGroup ? maskOf(s, *object) : nullptr;
        if (!mask) return failed;
        if (const auto err = s.faults.failure(HostCall::setStreamName)) return *err;
        // Assigning from a pointer reads up to the first zero unit, so the name must be
        // zero-terminated.
        mask->name = name;
        return A_Err_NONE;
    });
}

// Sets or clears bits in the flag word that belongs to the stream. The unnamed argument before set
// is ignored.
A_Err setDynamicStreamFlag(AEGP_StreamRefH stream, AEGP_DynStreamFlags flag, A_Boolean, A_Boolean set) {
    const char* call = "AEGP_SetDynamicStreamFlag";
    return withActiveHost(call, failed, [&](HostState& s) -> A_Err {
        AegpObject* object = live(s, stream, AegpKind::stream, call);
        if (!object) return failed;
        if (const auto err = s.faults.failure(HostCall::setStreamFlag)) return *err;
        // Stays null when a mask stream's mask no longer exists, which ends the call without a
        // change.
        AEGP_DynStreamFlags* flags = nullptr;
        if (object->stream == StreamKind::effectParam) {
            flags = &s.composition.params().entry(object->paramIndex).streamFlags;
        } else if (Mask* mask = maskOf(s, *object)) {
            // One mask has three separate flag words, for its group, outline and opacity. Hiding
            // the outline, for example, leaves the bits of the other two alone.
            flags = object->stream == StreamKind::maskGroup     ? &mask->groupFlags
                    : object->stream == StreamKind::maskOutline ? &mask->outlineFlags
                                                                : &mask->opacityFlags;
        }
        // Other bits keep their state: with 5 stored, setting flag 2 gives 7 and clearing flag 4
        // gives 1.
        if (!flags) return failed;
        *flags = set ? (*flags | flag) : (*flags & ~flag);
        return A_Err_NONE;
    });
}

// Effect Suite

A_Err disposeEffect(AEGP_EffectRefH effect) {
    // Ends the reference made by getNewEffectForEffect. The effect's parameters and the streams
    // made from them are not touched.
    const char* call = "AEGP_DisposeEffect";
    return withActiveHost(call, failed, [&](HostState& s) -> A_Err {
        AegpObject* object = live(s, effect, AegpKind::effectRef, call);
        if (!object) return failed;
        s.aegp.release(*object);
        return A_Err_NONE;
    });
}

// Memory Suite

HandleRecord* liveMemory(HostState& s, AEGP_MemHandle handle, const char* call) {
    // The counterpart of live for memory handles. It asks for the memory kind, so handles from the
    // handle suite are looked up separately from these.
    HandleRecord* record = s.handles.findLive(handle, HandleKind::memory);
    if (!record) s.breach(BreachKind::unknownHandle, std::string(call) + " of a memory handle that is not alive");
    return record;
}

// Frees a handle such as the one getStreamName returns. A handle that is still locked or was
// written past its end is reported, yet it is released and the call succeeds.
A_Err freeMemHandle(AEGP_MemHandle handle) {
    const char* call = "AEGP_FreeMemHandle";
    return withActiveHost(call, failed, [&](HostState& s) -> A_Err {
        HandleRecord* record = liveMemory(s, handle, call);
        if (!record) return failed;
        if (record->locks > 0) s.breach(BreachKind::handleLocked, std::string(call) + " of a locked memory handle");
        // Must run before the release, while the record and its guards can still be read.
        if (!record->guardsIntact()) s.breach(BreachKind::handleOverrun, "a memory handle");
        s.handles.release(*record);
        return A_Err_NONE;
    });
}

A_Err lockMemHandle(AEGP_MemHandle handle, void** pointer) {
    const char* call = "AEGP_LockMemHandle";
    return withActiveHost(call, failed, [&](HostState& s) -> A_Err {
        HandleRecord* record = liveMemory(s, handle, call);
        // Both checks come before the count goes up, so a call that fails leaves no lock behind
        // that the plug-in would not know to undo.
        if (!record || missing(s, pointer, call, "a pointer")) return failed;
        ++record->locks;
        *pointer = record->content;
        return A_Err_NONE;
    });
}

// Each lock needs one unlock. Unlike unlockHandle, this call can return an error, and it does so
// when the count is already 0.
A_Err unlockMemHandle(AEGP_MemHandle handle) {
    const char* call = "AEGP_UnlockMemHandle";
    return withActiveHost(call, failed, [&](HostState& s) -> A_Err {
        HandleRecord* record = liveMemory(s, handle, call);
        if (!record) return failed;
        if (record->locks == 0) {
            s.breach(BreachKind::handleLocked, std::string(call) + " of a memory handle that is not locked");
            return failed;
        }
        --record->locks;
        return A_Err_NONE;
    });
}

// Gives the size in bytes as requested at creation; for a stream name that includes the closing
// zero.
A_Err getMemHandleSize(AEGP_MemHandle handle, AEGP_MemSize* size) {
    const char* call = "AEGP_GetMemHandleSize";
    return withActiveHost(call, failed, [&](HostState& s) -> A_Err {
        HandleRecord* record = liveMemory(s, handle, call);
        if (!record || missing(s, size, call, "a size")) return failed;
        *size = record->size;
        return A_Err_NONE;
    });
}

const AEGP_PFInterfaceSuite1 pfInterfaceSuite{getEffectLayer, getNewEffectForEffect};
// Positions matter: the two functions have the same signature, so swapping them would compile and
// exchange the in-point and the duration.
const AEGP_LayerSuite14 layerSuite{getLayerInPoint, getLayerDuration};
const AEGP_LayerMaskSuite7 layerMaskSuite{getLayerMaskByIndex, disposeMask,  createNewMask,
                                          setMaskIsRotoBezier, setMaskMode, setMaskColor};
const AEGP_MaskOutlineSuite3 maskOutlineSuite{isMaskOutlineOpen, setMaskOutlineOpen};
// The calls that both versions of the stream suite share are listed once, so a change here reaches
// version 7 and version 10 alike. The dynamic stream suites below follow the same pattern.
constexpr AEGP_StreamCalls streamCalls{getNewEffectStreamByIndex, getNewMaskStream, disposeStream, getStreamName,
                                       getNewStreamValue, disposeStreamValue, setStreamValue};
const AEGP_StreamSuite7 streamSuite7{streamCalls};
const AEGP_StreamSuite10 streamSuite10{streamCalls};
constexpr AEGP_DynamicStreamCalls dynamicStreamCalls{getNewParentStreamRef, setStreamName, setDynamicStreamFlag};
const AEGP_DynamicStreamSuite2 dynamicStreamSuite2{dynamicStreamCalls};
const AEGP_DynamicStreamSuite5 dynamicStreamSuite5{dynamicStreamCalls};
const AEGP_EffectSuite2 effectSuite{disposeEffect};
const AEGP_MemorySuite1 memorySuite{freeMemHandle, lockMemHandle, unlockMemHandle, getMemHandleSize};

// Marks every suite of this list as After Effects only. The entry keeps the table's address, so
// the argument must be one of the lasting constants above.
template <typename Suite>
SuiteEntry entry(const Suite& table) {
    return {PF_SuiteInfo<Suite>::name, PF_SuiteInfo<Suite>::version, &table, true};
}

}  // namespace

// A new table becomes available only when it is listed here. The two versions of a suite are
// separate entries, told apart by the name and version from PF_SuiteInfo.
std::vector<SuiteEntry> projectSuites() {
    return {entry(pfInterfaceSuite),    entry(layerSuite),          entry(layerMaskSuite),
            entry(maskOutlineSuite),    entry(streamSuite7),        entry(streamSuite10),
            entry(dynamicStreamSuite2), entry(dynamicStreamSuite5), entry(effectSuite),
            entry(memorySuite)};
}

}  // namespace quarn::host
