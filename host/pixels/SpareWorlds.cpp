/*
 * Holds retired worlds in a map by slot until a use takes them out again. keep() stamps each with
 * a rising number that orders eviction. take() moves the spare out of the map before testing it,
 * so one that fails is gone from the map too.
 */
#include "host/pixels/SpareWorlds.h"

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

void SpareWorlds::keep(std::shared_ptr<HostWorld> world, Slot slot, PristineFill fill) {
    // Tested before the slot is touched: a refused world leaves the spare already there in place.
    if (!world || !world->guardsIntact()) return;
    spares_[slot] = Kept{Spare{std::move(world), std::move(fill)}, ++retired_};
    // One call adds at most one entry, so erasing one is enough.
    if (spares_.size() <= limit) return;
    const auto oldest = std::min_element(
        spares_.begin(), spares_.end(),
        [](const auto& a, const auto& b) { return a.second.retired < b.second.retired; });
    spares_.erase(oldest);
}

std::optional<SpareWorlds::Spare> SpareWorlds::take(const WorldUse& use) {
    const auto it = spares_.find(Slot{use.layer, use.timeOffset});
    if (it == spares_.end()) return std::nullopt;
    Spare spare = std::move(it->second.spare);
    spares_.erase(it);
    // The map's pointer was moved into spare, so a count of 1 means no other owner.
    if (spare.world.use_count() != 1 || spare.world->hasReaders()) return std::nullopt;
    if (!fits(*spare.world, use) || !spare.world->guardsIntact()) return std::nullopt;
    return spare;
}

std::size_t SpareWorlds::pristineCopies() const {
    std::size_t copies = 0;
    for (const auto& [slot, kept] : spares_) copies += kept.spare.fill.kept();
    return copies;
}

}  // namespace quarn::host
