/*
 * Files the references handed out under their own addresses, so a returned handle is looked up as
 * a key before anything is read through it; disposed objects stay, so no address is reused.
 */
#include "host/AegpObjects.h"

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
    object.kind = kind;
    object.createdIn = command;
    // Appending to a deque leaves its elements in place, so the address stays valid as a key.
    byHandle_[&object] = &object;
    return object;
}

AegpObject* AegpObjects::find(const void* handle, AegpKind kind) const {
    const auto it = byHandle_.find(handle);
    if (it == byHandle_.end() || !it->second->live || it->second->kind != kind) return nullptr;
    return it->second;
}

void AegpObjects::forEachLive(const std::function<void(AegpObject&)>& visit) {
    while (firstLive_ < objects_.size() && !objects_[firstLive_].live) ++firstLive_;
    // The size is read each round, so objects created by a visit are visited too.
    for (std::size_t i = firstLive_; i < objects_.size(); ++i)
        if (objects_[i].live) visit(objects_[i]);
}

}  // namespace quarn::host
