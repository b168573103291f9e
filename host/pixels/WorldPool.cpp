#include "host/pixels/WorldPool.h"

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

HostWorld* WorldPool::addLive(std::shared_ptr<HostWorld> world, const WorldUse* use,
                              PristineFill fill) {
    HostWorld* raw = world.get();
    worlds_[raw] = Live{std::move(world), use ? Slot{use->layer, use->timeOffset} : Slot{},
                        use != nullptr, std::move(fill)};
    return raw;
}

HostWorld* WorldPool::add(std::unique_ptr<HostWorld> world) {
    return addLive(std::move(world), nullptr);
}

std::optional<WorldPool::Spare> WorldPool::reuse(const WorldUse& use) {
    const auto it = spare_.find(Slot{use.layer, use.timeOffset});
    if (it == spare_.end()) return std::nullopt;
    Spare spare = std::move(it->second);
    spare_.erase(it);
    // Still read by someone else (a frame's output not yet read back): left to them.
    if (spare.world.use_count() != 1 || spare.world->hasReaders()) return std::nullopt;
    // Written past its rows while released (through a record kept too long): not used again.
    if (!fits(*spare.world, use) || !spare.world->guardsIntact()) return std::nullopt;
    return spare;
}

HostWorld* WorldPool::make(const WorldUse& use) {
    if (std::optional<Spare> spare = reuse(use)) {
        spare->world->renew();
        return addLive(std::move(spare->world), &use);
    }
    return addLive(
        std::make_unique<HostWorld>(use.width, use.height, use.format, use.paddingPixels), &use);
}

HostWorld* WorldPool::make(const WorldUse& use, const LayerContent& content,
                           const std::function<ImageView()>& picture) {
    if (std::optional<Spare> spare = reuse(use)) {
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
    Live live = std::move(it->second);
    worlds_.erase(it);
    if (live.reusable) keep(std::move(live.world), live.slot, std::move(live.fill));
}

void WorldPool::retire(std::shared_ptr<HostWorld> world, A_long layer, std::int64_t timeOffset) {
    keep(std::move(world), Slot{layer, timeOffset}, PristineFill{});
}

void WorldPool::keep(std::shared_ptr<HostWorld> world, Slot slot, PristineFill fill) {
    // A world written past its rows is not trusted again (its breach was reported already).
    if (!world || !world->guardsIntact()) return;
    spare_[slot] = Spare{std::move(world), ++retired_, std::move(fill)};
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

std::size_t WorldPool::pristineCopies() const {
    std::size_t copies = 0;
    for (const auto& [key, live] : worlds_) copies += live.fill.kept();
    for (const auto& [slot, spare] : spare_) copies += spare.fill.kept();
    return copies;
}

void WorldPool::forEach(const std::function<void(HostWorld&)>& visit) const {
    for (const auto& [key, live] : worlds_) visit(*live.world);
}

}  // namespace quarn::host
