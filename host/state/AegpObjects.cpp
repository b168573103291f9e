/*
 * Keeps a session's references under handles that count upwards. The deque owns the objects and
 * the map points into it; release unmaps an object at once, but its entry stays until forEachLive
 * trims the front.
 */
#include "host/state/AegpObjects.h"

namespace quarn::host {

const char* aegpKindName(AegpKind kind) {
    switch (kind) {
        case AegpKind::effectRef: return "effect reference";
        case AegpKind::mask: return "mask";
        case AegpKind::stream: return "stream";
        case AegpKind::streamValue: return "stream value";
        case AegpKind::outline: return "mask outline";
    }
    return "reference";
}

AegpObject& AegpObjects::create(AegpKind kind, PF_Cmd command) {
    AegpObject& object = objects_.emplace_back();
    object.handle = nextHandle_;
    nextHandle_ += handleStep;
    object.kind = kind;
    object.createdIn = command;
    // The address stays valid because the deque grows only at the back and shrinks only at the
    // front.
    byHandle_[object.handle] = &object;
    return object;
}

AegpObject* AegpObjects::find(AegpObject::Handle handle) const {
    const auto it = byHandle_.find(handle);
    return it == byHandle_.end() ? nullptr : it->second;
}

AegpObject* AegpObjects::find(const void* handle, AegpKind kind) const {
    AegpObject* object = find(reinterpret_cast<AegpObject::Handle>(handle));
    return object && object->kind == kind ? object : nullptr;
}

void AegpObjects::release(AegpObject& object) {
    if (!object.live) return;
    object.live = false;
    byHandle_.erase(object.handle);
}

// Stops at the first live entry: of live, disposed, live nothing goes, but once the first is
// released too, two go.
void AegpObjects::dropDisposedFront() {
    while (!objects_.empty() && !objects_.front().live) objects_.pop_front();
}

void AegpObjects::forEachLive(const std::function<void(AegpObject&)>& visit) {
    dropDisposedFront();
    // By index: a visit may make references (the deque grows at the back) or dispose them.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i].live) visit(objects_[i]);
    // Trimming inside the loop would shift the indices and skip entries.
    dropDisposedFront();
}

}  // namespace quarn::host
