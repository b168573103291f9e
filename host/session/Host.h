#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/pixels/HostWorld.h"
#include "host/state/BreachLog.h"
#include "host/state/Composition.h"
#include "host/state/FaultInjection.h"
#include "host/state/HostOptions.h"
#include "host/state/SessionRecords.h"

namespace quarn::host {

class HostState;
class PluginModule;

// The stand-in host: one effect instance of a plug-in in one composition, driven command by
// command or a session at a time, as After Effects or as Premiere Pro would. It is strict:
// everything the plug-in does wrong towards it is recorded in breaches().
//
// A session: beginSession() (Global Setup, Params Setup, Sequence Setup, Update Params UI),
// parameter values and layers set on composition(), renderFrame() per frame, endSession()
// (Sequence Setdown, Global Setdown, then the check for handles still alive).
class Host {
public:
    // A plug-in given as a function of this program (tests of the host layer without a module).
    explicit Host(EntryFunction entry, HostOptions options = {});
    // A plug-in module; throws std::runtime_error when it cannot be loaded.
    static std::unique_ptr<Host> load(const std::string& modulePath, HostOptions options = {});
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The app is fixed at construction; depth, GPU framework, padding and plug-in path may
    // change between frames.
    HostOptions& options();
    Composition& composition();
    const Composition& composition() const;
    // The time of commands other than renders (Update Params UI, User Changed Param).
    void setCurrentTime(A_long time);
    A_long currentTime() const;

    // Single commands; each returns the plug-in's code.
    PF_Err about();
    PF_Err globalSetup();
    PF_Err paramsSetup();  // the parameter definitions start afresh
    PF_Err sequenceSetup();
    PF_Err sequenceResetup();  // from flatSequenceData(), the host's saved copy
    PF_Err sequenceFlatten();
    PF_Err getFlattenedSequenceData();
    PF_Err sequenceSetdown();
    PF_Err globalSetdown();
    PF_Err updateParamsUI();
    PF_Err userChangedParam(PF_ParamIndex index);
    PF_Err queryDynamicFlags();
    PF_Err gpuDeviceSetup();
    // Any other command, with the given extra record.
    PF_Err sendCommand(PF_Cmd cmd, void* extra = nullptr);
    // One frame at a time of the composition (sends Update Params UI first when a value changed
    // since the last one and the plug-in asked for it at Global Setup).
    FrameResult renderFrame(A_long time);

    // Sessions.
    PF_Err beginSession();
    PF_Err clickButton(PF_ParamIndex index);  // User Changed Param, then Update Params UI
    PF_Err endSession();

    // What the plug-in declared, said and rendered.
    const PluginDeclaration& declaration() const;
    const std::vector<HostMessage>& messages() const;
    void clearMessages();
    // The flat sequence data the host saved at the last Sequence Flatten or Get Flattened
    // Sequence Data; setting it stands for loading a project.
    const std::vector<std::uint8_t>& flatSequenceData() const;
    void setFlatSequenceData(std::vector<std::uint8_t> bytes);
    bool hasSequenceData() const;  // the plug-in's unflat sequence data is set up
    // Set when a command asked for a new render (FORCE_RERENDER); cleared by the next frame.
    bool rerenderRequested() const;
    // The output world of the last frame, as the plug-in left it (null before any).
    const HostWorld* outputWorld() const;

    // Strictness.
    const BreachLog& breaches() const;
    BreachLog& breaches();
    // Reports (and releases) every handle the plug-in still owns; endSession() calls it.
    void checkLeaks();

    // For tests: suites to withhold, calls to fail, a user who cancels.
    void setSuiteAvailable(const std::string& name, A_long version, bool available);
    void injectFailure(HostCall call, PF_Err err, int skip = 0, int times = 1);
    void clearFailures();
    // How often the plug-in made a call that can be failed, since the host was made.
    int hostCalls(HostCall call) const;
    // The n-th progress call from now on (1-based) and every later one answer cancel; 0: never.
    void cancelAtProgressCall(int n);
    int progressCalls() const;

private:
    PF_Err run(PF_Cmd cmd, void* extra = nullptr, PF_Handle sequenceData = nullptr, bool withParams = true);
    void adoptSequenceData(PF_Handle handle, PF_Cmd cmd);
    void saveFlatSequenceData(PF_Handle handle, PF_Cmd cmd);

    std::unique_ptr<HostState> state_;
    PF_Handle unflat_ = nullptr;
    std::vector<std::uint8_t> flat_;
    std::uint64_t uiChanges_ = ~std::uint64_t{0};
};

}  // namespace quarn::host
