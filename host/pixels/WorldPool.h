#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "host/pixels/HostWorld.h"
#include "host/pixels/PristineFill.h"

namespace quarn::host {

// What a world is made for, so that a world released after one frame can serve the next: the
// layer it shows (its parameter index, or `output`), at which time from the frame's, and its
// layout.
struct WorldUse {
    static constexpr A_long output = -1;

    A_long layer = output;
    std::int64_t timeOffset = 0;
    A_long width = 0;
    A_long height = 0;
    PF_PixelFormat format = 0;
    A_long paddingPixels = 0;
};

// Every world the plug-in can currently see. A record is recognised by its platform_ref, and
// only when that names a world still in the pool: records the host never made, or of worlds
// already released, are not.
//
// A released world of a known use is kept (one per layer and time offset, and the output; the
// last `spareWorlds` released) and made new again for the next world of the same use, so that a
// clip does not fault in fresh pages every frame. It then holds exactly the bytes a new world would
// (every pixel is written again, so nothing of an earlier frame shows); one whose guards were
// broken is not used again. A world taken out may still be read by others (a frame's output):
// kept as a spare, it is used again only once nobody else holds it. A layer world that shows
// the same content frame after frame has its rows copied back from its pristine fill, kept
// beside it (and let go with it), rather than converted from the picture again.
class WorldPool {
public:
    static constexpr std::size_t spareWorlds = 8;

    HostWorld* add(std::unique_ptr<HostWorld> world);
    // A world for `use`, transparent black.
    HostWorld* make(const WorldUse& use);
    // A world for `use` showing a layer's `content`: picture() (of the use's size, alive while
    // the call runs) is asked for only when the world is not refilled from its pristine fill.
    HostWorld* make(const WorldUse& use, const LayerContent& content,
                    const std::function<ImageView()>& picture);
    // Takes the world out of the pool and hands it back (null if unknown).
    std::shared_ptr<HostWorld> take(HostWorld* world);
    // Takes the world out of the pool; one made for a use is kept for the next of that use.
    void release(HostWorld* world);
    // Keeps a world taken out earlier for the next world of its use, as release() does.
    void retire(std::shared_ptr<HostWorld> world, A_long layer, std::int64_t timeOffset = 0);
    HostWorld* find(const PF_EffectWorld* record) const;
    void forEach(const std::function<void(HostWorld&)>& visit) const;
    std::size_t size() const { return worlds_.size(); }
    std::size_t spares() const { return spare_.size(); }  // released worlds kept for reuse
    std::size_t pristineCopies() const;  // copies of fills kept beside worlds, live or spare

private:
    using Slot = std::pair<A_long, std::int64_t>;  // layer, time offset
    struct Live {
        std::shared_ptr<HostWorld> world;
        Slot slot;
        bool reusable = false;
        PristineFill fill;
    };
    struct Spare {
        std::shared_ptr<HostWorld> world;
        std::uint64_t retired = 0;  // the order of retiring, to let the oldest go first
        PristineFill fill;
    };
    // The spare of the use's slot, when it can serve the use now.
    std::optional<Spare> reuse(const WorldUse& use);
    HostWorld* addLive(std::shared_ptr<HostWorld> world, const WorldUse* use,
                       PristineFill fill = {});
    void keep(std::shared_ptr<HostWorld> world, Slot slot, PristineFill fill);

    std::map<const void*, Live> worlds_;
    std::map<Slot, Spare> spare_;
    std::uint64_t retired_ = 0;
};

}  // namespace quarn::host
