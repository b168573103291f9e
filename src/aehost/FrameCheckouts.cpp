/*
 * Keeps a process-wide table, keyed by the address of a frame's RenderArgs, of what the frame must
 * hand back to the host. Checkouts add to the entry while the frame runs, and
 * releaseFrameCheckouts takes the whole entry out and returns its contents. It must run before the
 * layer map and the record are freed, as it reads frame->layers.
 */
#include "aehost/FrameCheckouts.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace quarn {

namespace {

struct ParamCheckout {
    PF_ParamDef param;
    // Held by pointer so that the address keepParamCheckout returns stays valid when the vector
    // grows.
    std::unique_ptr<PF_EffectWorld> world;
};

struct FrameRecord {
    std::set<std::int32_t> pixelIds;
    std::vector<ParamCheckout> params;
};

// Render threads prepare different frames at once: one lock for the table.
std::mutex tableMutex;
std::map<const RenderArgs*, FrameRecord>& table() {
    static std::map<const RenderArgs*, FrameRecord> frames;
    return frames;
}

// Takes the frame's record out of the table, so that the host calls run without the lock.
FrameRecord takeFrame(const RenderArgs* frame) {
    std::lock_guard<std::mutex> lock(tableMutex);
    FrameRecord record;
    auto found = table().find(frame);
    if (found != table().end()) {
        record = std::move(found->second);
        table().erase(found);
    }
    return record;
}

}  // namespace

PF_EffectWorld* keepParamCheckout(const RenderArgs* frame, const PF_ParamDef& param) {
    std::unique_ptr<PF_EffectWorld> world;
    if (param.u.ld.data) world = std::make_unique<PF_EffectWorld>(param.u.ld);
    PF_EffectWorld* copy = world.get();
    std::lock_guard<std::mutex> lock(tableMutex);
    table()[frame].params.push_back({param, std::move(world)});
    return copy;
}

void notePixelCheckout(const RenderArgs* frame, std::int32_t checkoutId) {
    std::lock_guard<std::mutex> lock(tableMutex);
    table()[frame].pixelIds.insert(checkoutId);
}

void releaseFrameCheckouts(const PF_InData* inData, const PF_SmartRenderCallbacks* smart, const RenderArgs* frame) {
    FrameRecord record = takeFrame(frame);
    for (std::int32_t id : record.pixelIds) {
        // Example: with ids 0, 2 and 300 noted and 0 and 2 in the map, only 300 is checked in
        // here; doing the others too would return them twice.
        bool inMap = false;
        if (frame->layers)
            for (const auto& entry : *frame->layers) inMap = inMap || entry.second.checkoutId == id;
        if (!inMap && smart) smart->checkin_layer_pixels(inData->effect_ref, id);
    }
    for (ParamCheckout& checkout : record.params) inData->inter.checkin_param(inData->effect_ref, &checkout.param);
}

}  // namespace quarn
