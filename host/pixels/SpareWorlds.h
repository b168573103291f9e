#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "host/pixels/HostWorld.h"
#include "host/pixels/PristineFill.h"
#include "host/pixels/WorldUse.h"

namespace quarn::host {

// Released worlds kept for the next world of the same use, so that a clip does not fault in
// fresh pages every frame: one per slot (a layer at a time offset, or the output), the last
// `limit` released, each with the pristine fill it had. A spare is handed out only when it can
// serve now: nobody else holds or reads it (a frame's output not yet read back stays theirs), it
// has the use's layout, and its guards are intact (one written past its rows through a record
// kept too long is never trusted again).
class SpareWorlds {
public:
    using Slot = std::pair<A_long, std::int64_t>;  // layer, time offset
    static constexpr std::size_t limit = 8;

    struct Spare {
        std::shared_ptr<HostWorld> world;
        PristineFill fill;
    };

    // Keeps a released world in its slot (replacing the one there), then lets the oldest go
    // beyond the limit. A world with broken guards is let go at once (its breach was reported).
    void keep(std::shared_ptr<HostWorld> world, Slot slot, PristineFill fill);
    // Takes the slot's spare when it can serve `use` now; a spare that cannot is let go.
    std::optional<Spare> take(const WorldUse& use);

    std::size_t size() const { return spares_.size(); }
    std::size_t pristineCopies() const;

private:
    struct Kept {
        Spare spare;
        std::uint64_t retired = 0;  // the order of keeping, to let the oldest go first
    };

    std::map<Slot, Kept> spares_;
    std::uint64_t retired_ = 0;
};

}  // namespace quarn::host
