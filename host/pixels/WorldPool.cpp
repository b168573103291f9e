/*
 * Keeps the live worlds in a map keyed by each world's own address and passes worlds that leave it
 * on to the spares. Both forms of make() ask the spares first and build a new world only when
 * there is none for the use. release() and retire() feed the spares, while take() hands the world
 * to the caller without doing so. Every world enters the map through addLive().
 */
#include "host/pixels/WorldPool.h"

namespace quarn::host {

HostWorld* WorldPool::addLive(std::shared_ptr<HostWorld> world, const WorldUse* use,
                              PristineFill fill) {
    // Read before the move below empties `world`; the address is both the map key and the result.
    HostWorld* raw = world.get();
    worlds_[raw] = Live{std::move(world),
                        use ? SpareWorlds::Slot{use->layer, use->timeOffset} : SpareWorlds::Slot{},
                        use != nullptr, std::move(fill)};
    return raw;
}

HostWorld* WorldPool::add(std::unique_ptr<HostWorld> world) {
    return addLive(std::move(world), nullptr);
}

HostWorld* WorldPool::make(const WorldUse& use) {
    if (std::optional<SpareWorlds::Spare> spare = spares_.take(use)) {
        spare->world->renew();
        return addLive(std::move(spare->world), &use);
    }
    return addLive(
        std::make_unique<HostWorld>(use.width, use.height, use.format, use.paddingPixels), &use);
}

HostWorld* WorldPool::make(const WorldUse& use, const LayerContent& content,
                           const std::function<ImageView()>& picture) {
    if (std::optional<SpareWorlds::Spare> spare = spares_.take(use)) {
        // The fill moves with its world from spare to live, so release() can later hand both back
        // together.
        spare->fill.renew(*spare->world, content, picture);
        return addLive(std::move(spare->world), &use, std::move(spare->fill));
    }
    return addLive(HostWorld::fromImage(picture(), use.format, use.paddingPixels), &use,
                   PristineFill(content));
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
    // Moved out before the erase, which would otherwise drop the world. One that came through
    // add() has `reusable` false and is let go at the end of this function.
    Live live = std::move(it->second);
    worlds_.erase(it);
    if (live.reusable) spares_.keep(std::move(live.world), live.slot, std::move(live.fill));
}

void WorldPool::retire(std::shared_ptr<HostWorld> world, A_long layer, std::int64_t timeOffset) {
    // take() erased the entry with its fill, so the world goes back with an empty one.
    spares_.keep(std::move(world), SpareWorlds::Slot{layer, timeOffset}, PristineFill{});
}

HostWorld* WorldPool::find(const PF_EffectWorld* record) const {
    if (!record) return nullptr;
    // platform_ref is only compared as a key, not followed, so a value matching no live world
    // gives null.
    const auto it = worlds_.find(record->platform_ref);
    return it == worlds_.end() ? nullptr : it->second.world.get();
}

std::size_t WorldPool::pristineCopies() const {
    std::size_t copies = spares_.pristineCopies();
    for (const auto& [key, live] : worlds_) copies += live.fill.kept();
    return copies;
}

void WorldPool::forEach(const std::function<void(HostWorld&)>& visit) const {
    for (const auto& [key, live] : worlds_) visit(*live.world);
}

}  // namespace quarn::host
