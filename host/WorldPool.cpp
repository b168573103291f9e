#include "host/WorldPool.h"

#include <algorithm>

namespace quarn::host {

namespace {

// The layout a new world for the use would have (sizes and padding below 0 are 0).
bool fits(const HostWorld& world, const WorldUse& use) {
    return world.width() == std::max<A_long>(use.width, 0) &&
           world.height() == std::max<A_long>(use.height, 0) && world.format() == use.format &&
           world.paddingPixels() == std::max<A_long>(use.paddingPixels, 0);
}

}  // namespace

HostWorld* WorldPool::addLive(std::shared_ptr<HostWorld> world, const WorldUse* use) {
    HostWorld* raw = world.get();
    worlds_[raw] =
        Live{std::move(world), use ? Slot{use->layer, use->timeOffset} : Slot{}, use != nullptr};
    return raw;
}

HostWorld* WorldPool::add(std::unique_ptr<HostWorld> world) {
    return addLive(std::move(world), nullptr);
}

HostWorld* WorldPool::reuse(const WorldUse& use) {
    const auto it = spare_.find(Slot{use.layer, use.timeOffset});
    if (it == spare_.end()) return nullptr;
    std::shared_ptr<HostWorld> world = std::move(it->second.world);
    spare_.erase(it);
    // Still read by someone else (a frame's output not yet read back): left to them.
    if (world.use_count() != 1 || world->hasReaders()) return nullptr;
    // Written past its rows while released (through a record kept too long): not used again.
    if (!fits(*world, use) || !world->guardsIntact()) return nullptr;
    return addLive(std::move(world), &use);
}

HostWorld* WorldPool::make(const WorldUse& use) {
    if (HostWorld* world = reuse(use)) {
        world->renew();
        return world;
    }
    return addLive(
        std::make_unique<HostWorld>(use.width, use.height, use.format, use.paddingPixels), &use);
}

HostWorld* WorldPool::make(const WorldUse& use, const ImageView& image) {
    if (HostWorld* world = reuse(use)) {
        world->renew(image);
        return world;
    }
    return addLive(HostWorld::fromImage(image, use.format, use.paddingPixels), &use);
}

std::shared_ptr<HostWorld> WorldPool::take(HostWorld* world) {
    const auto it = worlds_.find(world);
    if (it == worlds_.end()) return nullptr;
    auto owned = std::move(it->second.world);
    worlds_.erase(it);
    return owned;
}

void WorldPool::release(HostWorld* world) {
    const auto it = worlds_.find(world);
    if (it == worlds_.end()) return;
    const bool reusable = it->second.reusable;
    const Slot slot = it->second.slot;
    std::shared_ptr<HostWorld> owned = take(world);
    if (reusable) retire(std::move(owned), slot.first, slot.second);
}

void WorldPool::retire(std::shared_ptr<HostWorld> world, A_long layer, std::int64_t timeOffset) {
    // A world written past its rows is not trusted again (its breach was reported already).
    if (!world || !world->guardsIntact()) return;
    spare_[Slot{layer, timeOffset}] = Spare{std::move(world), ++retired_};
    if (spare_.size() <= spareWorlds) return;
    const auto oldest = std::min_element(
        spare_.begin(), spare_.end(),
        [](const auto& a, const auto& b) { return a.second.retired < b.second.retired; });
    spare_.erase(oldest);
}

HostWorld* WorldPool::find(const PF_EffectWorld* record) const {
    if (!record) return nullptr;
    const auto it = worlds_.find(record->platform_ref);
    return it == worlds_.end() ? nullptr : it->second.world.get();
}

void WorldPool::forEach(const std::function<void(HostWorld&)>& visit) const {
    for (const auto& [key, live] : worlds_) visit(*live.world);
}

}  // namespace quarn::host
