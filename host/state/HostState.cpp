/*
 * Keeps the state shared while a plug-in command runs, and makes and releases the pixel worlds of
 * a frame. A per-thread pointer, set and restored by a scope object, names the host whose command
 * is in progress. The two command checks record a breach and return false instead of throwing, so
 * a caller has to stop on false itself. Layer and output worlds come from one pool. Their guards
 * are looked at on release and in a separate sweep, and a flag on the world keeps the two from
 * reporting the same damage twice.
 */
#include "host/state/HostState.h"

#include <cstdint>

namespace quarn::host {

namespace {

// A plug-in calls its host back on the thread that sent the command, so each thread has its
// own: hosts driven from several threads each answer their own renders.
thread_local HostState* active = nullptr;

}  // namespace

// Members are built in the order the class declares them, not the order written here. `options` is
// declared before `suites`, so options.app is already filled when the suite table reads it; moving
// `suites` above `options` in the class would break this.
HostState::HostState(EntryFunction entryFunction, HostOptions hostOptions, std::vector<SuiteEntry> servedSuites)
    : options(std::move(hostOptions)), entry(std::move(entryFunction)),
      suites(std::move(servedSuites), options.app == HostApp::premiere) {}

bool HostState::admits(PF_ProgPtr ref, const char* call) {
    // The command is tested before the reference, so a call between commands is reported as out of
    // place even when its reference is also wrong.
    if (command < 0) {
        breach(BreachKind::callOutOfPlace, std::string(call) + " called between commands");
        return false;
    }
    if (ref != effectRef()) {
        breach(BreachKind::badEffectRef, std::string(call) + " called with an effect_ref the host did not give");
        return false;
    }
    return true;
}

bool HostState::during(std::initializer_list<PF_Cmd> commands, const char* call) {
    for (PF_Cmd c : commands)
        if (c == command) return true;
    breach(BreachKind::callOutOfPlace, std::string(call) + " is not offered in this command");
    return false;
}

PF_PixelFormat HostState::cpuFormat() const {
    switch (options.pixelFormat) {
        case PF_PixelFormat_ARGB32:
        case PF_PixelFormat_ARGB64:
        case PF_PixelFormat_ARGB128: return options.pixelFormat;
        // A format that is not one of the three CPU depths falls back to 8 bits per channel.
        default: return PF_PixelFormat_ARGB32;
    }
}

HostWorld* HostState::makeLayerWorld(PF_ParamIndex index, A_long time, const PF_LRect* region, PF_PixelFormat format) {
    const LayerSource* source = composition.layer(index);
    if (!source) return nullptr;
    const EffectLayer& layer = composition.effectLayer();
    const Image& frame = source->frameAt(time, layer.timeStep);
    const A_long scaledWidth = scaledSize(frame.width, layer.downsampleX);
    const A_long scaledHeight = scaledSize(frame.height, layer.downsampleY);
    const PF_LRect shown = region ? clippedRect(*region, scaledWidth, scaledHeight)
                                  : PF_LRect{0, 0, scaledWidth, scaledHeight};
    // Identifies the picture so that the pool can tell whether an earlier fill still fits. The
    // flag beside the region keeps "no region", stored as a zero rectangle, apart from a region
    // that really is empty.
    const LayerContent content{source->serial, source->frameIndex(time, layer.timeStep),
                               layer.downsampleX, layer.downsampleY, region != nullptr,
                               region ? *region : PF_LRect{}};
    // At full resolution the world is written from the frame itself; only a render scale that
    // drops pixels makes a smaller picture first, and only when the world is not refilled from
    // a copy of its last fill.
    Image scaled;
    // The returned view may point into `scaled`, which is why that image is declared outside the
    // lambda: as a local inside it, the pixels would be gone before the pool could copy them.
    const auto picture = [&]() -> ImageView {
        if (!frame.keepsSize(layer.downsampleX, layer.downsampleY))
            scaled = frame.downsampled(layer.downsampleX, layer.downsampleY);
        const Image& whole = scaled.empty() ? frame : scaled;
        return region ? whole.cropped(*region) : whole.view();
    };
    HostWorld* world = worlds.make(
        WorldUse{index, static_cast<std::int64_t>(time) - currentTime, shown.right - shown.left,
                 shown.bottom - shown.top, format, options.rowPaddingPixels},
        content, picture);
    if (region) {
        world->record()->origin_x = region->left;
        world->record()->origin_y = region->top;
    }
    return world;
}

HostWorld* HostState::makeOutputWorld(A_long width, A_long height, PF_PixelFormat format) {
    // WorldUse::output stands where a layer world has its parameter index, and no content or
    // picture is passed, since there is nothing to copy in.
    return worlds.make(WorldUse{WorldUse::output, 0, width, height, format, options.rowPaddingPixels});
}

void HostState::releaseWorld(HostWorld* world) {
    if (!world) return;
    // The guards must be read before the world goes back to the pool, after which it is no longer
    // this caller's to inspect.
    if (!world->guardsIntact() && !world->overflowReported) {
        world->overflowReported = true;
        breach(BreachKind::worldOverrun, "a world of " + std::to_string(world->width()) + " x " +
                                             std::to_string(world->height()) + " pixels");
    }
    worlds.release(world);
}

// Finds overruns in worlds that are still held, without releasing them.
void HostState::checkWorldGuards() {
    worlds.forEach([&](HostWorld& world) {
        if (!world.guardsIntact() && !world.overflowReported) {
            world.overflowReported = true;
            breach(BreachKind::worldOverrun, "a world of " + std::to_string(world.width()) + " x " +
                                                 std::to_string(world.height()) + " pixels");
        }
    });
}

void HostState::checkHandleGuards() {
    handles.forEachLive([&](HandleRecord& record) {
        if (!record.guardsIntact() && !record.overrunReported) {
            record.overrunReported = true;
            breach(BreachKind::handleOverrun, "a handle of " + std::to_string(record.size) + " bytes");
        }
    });
}

HostState* activeHost() { return active; }

// Scopes may nest on one thread: the inner one remembers the outer host and puts it back. They
// must end in reverse order, on the thread that made them.
ActiveHostScope::ActiveHostScope(HostState& state) : previous_(active) { active = &state; }

ActiveHostScope::~ActiveHostScope() { active = previous_; }

}  // namespace quarn::host
