#include "host/WorldPool.h"

namespace quarn::host {

HostWorld* WorldPool::add(std::unique_ptr<HostWorld> world) {
    HostWorld* raw = world.get();
    worlds_[raw] = std::move(world);
    return raw;
}

std::unique_ptr<HostWorld> WorldPool::take(HostWorld* world) {
    const auto it = worlds_.find(world);
    if (it == worlds_.end()) return nullptr;
    auto owned = std::move(it->second);
    worlds_.erase(it);
    return owned;
}

HostWorld* WorldPool::find(const PF_EffectWorld* record) const {
    if (!record) return nullptr;
    const auto it = worlds_.find(record->platform_ref);
    return it == worlds_.end() ? nullptr : it->second.get();
}

void WorldPool::forEach(const std::function<void(HostWorld&)>& visit) const {
    for (const auto& [key, world] : worlds_) visit(*world);
}

}  // namespace quarn::host
