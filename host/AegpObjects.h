#pragma once
#include <deque>
#include <functional>
#include <unordered_map>

#include "host/Mask.h"
#include "platform/hostapi/AEGPSuites.h"
#include "platform/hostapi/Commands.h"

namespace quarn::host {

enum class AegpKind { effectRef, mask, stream, streamValue, outline };
enum class StreamKind { effectParam, maskOutline, maskOpacity, maskGroup };

// One reference the project suites handed out. The plug-in holds its address as the opaque
// AEGP handle.
struct AegpObject {
    AegpKind kind = AegpKind::effectRef;
    bool live = true;
    PF_Cmd createdIn = -1;
    A_long maskId = 0;                          // mask, mask streams
    StreamKind stream = StreamKind::effectParam;
    PF_ParamIndex paramIndex = 0;               // effect parameter streams
    const AegpObject* streamOf = nullptr;       // a stream value's stream
    AegpObject* outlineOf = nullptr;            // a stream value's outline, when it holds one
    MaskOutline outline;                        // an outline value's content
};

const char* aegpKindName(AegpKind kind);

// Every reference of a session. Disposed ones stay known, so that a stale or doubled dispose is
// recognised.
class AegpObjects {
public:
    AegpObject& create(AegpKind kind, PF_Cmd command);
    // The live object of that kind behind a handle; null for anything else.
    AegpObject* find(const void* handle, AegpKind kind) const;
    void release(AegpObject& object) { object.live = false; }
    void forEachLive(const std::function<void(AegpObject&)>& visit);

    template <typename Handle>
    static Handle handleOf(AegpObject& object) {
        return reinterpret_cast<Handle>(&object);
    }

private:
    std::deque<AegpObject> objects_;
    std::unordered_map<const void*, AegpObject*> byHandle_;
    // Objects before this one are all disposed: every command ends by releasing what is left,
    // so a visit starts here instead of walking the whole session's history again.
    std::size_t firstLive_ = 0;
};

}  // namespace quarn::host
