#pragma once
#include <functional>
#include <map>
#include <memory>

#include "host/HostWorld.h"

namespace quarn::host {

// Every world the plug-in can currently see. A record is recognised by its platform_ref, and
// only when that names a world still in the pool: records the host never made, or of worlds
// already released, are not.
class WorldPool {
public:
    HostWorld* add(std::unique_ptr<HostWorld> world);
    // Takes the world out of the pool and hands it back (null if unknown).
    std::unique_ptr<HostWorld> take(HostWorld* world);
    void release(HostWorld* world) { take(world); }
    HostWorld* find(const PF_EffectWorld* record) const;
    void forEach(const std::function<void(HostWorld&)>& visit) const;
    std::size_t size() const { return worlds_.size(); }

private:
    std::map<const void*, std::unique_ptr<HostWorld>> worlds_;
};

}  // namespace quarn::host
