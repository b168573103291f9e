#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "host/pixels/HostWorld.h"
#include "host/pixels/PristineFill.h"
#include "host/pixels/SpareWorlds.h"
#include "host/pixels/WorldUse.h"

namespace quarn::host {

// Every world the plug-in can currently see. A record is recognised by its platform_ref, and
// only when that names a world still in the pool: records the host never made, or of worlds
// already released, are not.
//
// A released world of a known use is kept as a spare (SpareWorlds) and made new again for the
// next world of the same use. It then holds exactly the bytes a new world would (every pixel is
// written again, so nothing of an earlier frame shows). A world taken out may still be read by
// others (a frame's output): kept as a spare, it is used again only once nobody else holds it.
// A layer world that shows the same content frame after frame has its rows copied back from its
// pristine fill, kept beside it (and let go with it), rather than converted from the picture
// again.
class WorldPool {
public:
    static constexpr std::size_t spareWorlds = SpareWorlds::limit;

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
    std::size_t spares() const { return spares_.size(); }  // released worlds kept for reuse
    std::size_t pristineCopies() const;  // copies of fills kept beside worlds, live or spare

private:
    struct Live {
        std::shared_ptr<HostWorld> world;
        SpareWorlds::Slot slot;
        bool reusable = false;
        PristineFill fill;
    };
    HostWorld* addLive(std::shared_ptr<HostWorld> world, const WorldUse* use,
                       PristineFill fill = {});

    std::map<const void*, Live> worlds_;
    SpareWorlds spares_;
};

}  // namespace quarn::host
