#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>

#include "host/state/Mask.h"
#include "platform/hostapi/AEGPSuites.h"
#include "platform/hostapi/Commands.h"

namespace quarn::host {

enum class AegpKind { effectRef, mask, stream, streamValue, outline };
enum class StreamKind { effectParam, maskOutline, maskOpacity, maskGroup };

// One reference the project suites handed out. The plug-in holds `handle` as the opaque AEGP
// handle: a number no other reference of the session ever had, not an address that a later
// reference could be given again.
struct AegpObject {
    using Handle = std::uintptr_t;
    Handle handle = 0;
    AegpKind kind = AegpKind::effectRef;
    bool live = true;
    PF_Cmd createdIn = -1;
    A_long maskId = 0;                          // mask, mask streams
    StreamKind stream = StreamKind::effectParam;
    PF_ParamIndex paramIndex = 0;               // effect parameter streams
    Handle streamOf = 0;                        // a stream value's stream
    Handle outlineOf = 0;                       // a stream value's outline, when it holds one
    MaskOutline outline;                        // an outline value's content
};

const char* aegpKindName(AegpKind kind);

// The live references of a session, in the order they were made. Handles are never given twice,
// so a stale or doubled dispose names no live reference and is recognised as such. Only live
// references are looked up, and disposed ones are forgotten once all before them are disposed
// too (every command's end), so a long session costs no more per call than a short one.
class AegpObjects {
public:
    AegpObject& create(AegpKind kind, PF_Cmd command);
    // The live object of that kind behind a handle; null for anything else.
    AegpObject* find(const void* handle, AegpKind kind) const;
    AegpObject* find(AegpObject::Handle handle) const;  // of any kind
    void release(AegpObject& object);
    void forEachLive(const std::function<void(AegpObject&)>& visit);
    std::size_t liveCount() const { return byHandle_.size(); }

    template <typename Handle>
    static Handle handleOf(const AegpObject& object) {
        return reinterpret_cast<Handle>(object.handle);
    }

private:
    void dropDisposedFront();

    std::deque<AegpObject> objects_;  // from the oldest live one on; a deque keeps addresses
    std::unordered_map<AegpObject::Handle, AegpObject*> byHandle_;  // the live ones
    // Spaced like aligned addresses, none null.
    AegpObject::Handle nextHandle_ = 0x1000;
    static constexpr AegpObject::Handle handleStep = 0x10;
};

}  // namespace quarn::host
