#pragma once
// The host's inner state, shared by the command plumbing and the callbacks and suites it hands
// the plug-in. Not part of the library's interface: use Host.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/pixels/WorldPool.h"
#include "host/state/AegpObjects.h"
#include "host/state/BreachLog.h"
#include "host/state/Composition.h"
#include "host/state/FaultInjection.h"
#include "host/state/HandleTable.h"
#include "host/state/HostOptions.h"
#include "host/state/SessionRecords.h"
#include "host/state/SuiteTable.h"
#include "platform/hostapi/HostAPI.h"

namespace quarn::host {

// A parameter checkout that was not checked in yet.
struct ParamCheckout {
    PF_ParamIndex index = 0;
    HostWorld* world = nullptr;  // a layer parameter's pixels
};

// A layer checked out by a pre-render, for the smart render of the same frame.
struct LayerCheckoutRecord {
    PF_ParamIndex index = 0;
    A_long time = 0;
    PF_LRect rect{};             // what the pixels will cover, in downsampled layer pixels
    HostWorld* pixels = nullptr;  // while checked out in the smart render
};

// One After Effects frame, from Smart Pre-Render to the end of its Smart Render.
struct FrameState {
    std::map<A_long, LayerCheckoutRecord> checkouts;
    std::vector<std::uint8_t> guidMixIn;
    PF_LRect outputRect{};
    HostWorld* output = nullptr;
    bool gpu = false;
};

class HostState {
public:
    // `suites`: every suite the host serves; the session hands them in from host/api, above this
    // library (a state without them, as the world tests make, serves none).
    HostState(EntryFunction entry, HostOptions options, std::vector<SuiteEntry> suites = {});

    bool premiere() const { return options.app == HostApp::premiere; }
    PF_ProgPtr effectRef() { return reinterpret_cast<PF_ProgPtr>(&effectToken_); }
    AEGP_LayerH effectLayerHandle() { return reinterpret_cast<AEGP_LayerH>(&layerToken_); }

    void breach(BreachKind kind, std::string detail) { breaches.add(kind, command, std::move(detail)); }
    // A callback's first checks: a command runs and the reference is this instance's.
    bool admits(PF_ProgPtr ref, const char* call);
    // A command of those given runs, else a callOutOfPlace breach.
    bool during(std::initializer_list<PF_Cmd> commands, const char* call);

    // The pixel format of a frame's CPU worlds.
    PF_PixelFormat cpuFormat() const;
    // A world showing a layer at a time, at the render scale, cut to `region` (null: all of it).
    // Null when the index shows no layer.
    HostWorld* makeLayerWorld(PF_ParamIndex index, A_long time, const PF_LRect* region, PF_PixelFormat format);
    // A transparent black world for a frame's output.
    HostWorld* makeOutputWorld(A_long width, A_long height, PF_PixelFormat format);
    // Reports a broken guard of a world once and releases it.
    void releaseWorld(HostWorld* world);
    void checkWorldGuards();
    void checkHandleGuards();

    HostOptions options;
    EntryFunction entry;
    Composition composition;
    BreachLog breaches;
    HandleTable handles;
    SuiteTable suites;
    AegpObjects aegp;
    FaultInjection faults;
    WorldPool worlds;
    std::mutex mutex;  // held by every callback, never while the plug-in runs

    PF_Cmd command = -1;  // the command in progress; -1 between commands
    PF_OutData* outData = nullptr;
    A_long currentTime = 0;
    std::map<A_long, ParamCheckout> paramCheckouts;  // by checkout_ref
    A_long nextCheckoutRef = 1;
    FrameState frame;
    int progressCalls = 0;
    int cancelAtProgressCall = 0;  // 0: never
    std::shared_ptr<HostWorld> lastOutput;  // the output world of the last frame
    PluginDeclaration declaration;
    std::vector<HostMessage> messages;
    bool rerenderRequested = false;

private:
    char effectToken_ = 0;
    char layerToken_ = 0;
};

// The host whose command is running on this thread; null between commands.
HostState* activeHost();

// Makes a host the active one for the duration of a command.
class ActiveHostScope {
public:
    explicit ActiveHostScope(HostState& state);
    ~ActiveHostScope();
    ActiveHostScope(const ActiveHostScope&) = delete;
    ActiveHostScope& operator=(const ActiveHostScope&) = delete;

private:
    HostState* previous_;
};

}  // namespace quarn::host
