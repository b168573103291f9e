#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/hostapi/Commands.h"

namespace quarn::host {

// What a plug-in did wrong towards its host.
enum class BreachKind {
    suiteNotReleased,       // acquired in a command and not released by its end
    suiteOverReleased,      // released more often than acquired
    pixelsNotCheckedIn,     // layer pixels of a smart render not checked in by its end
    unknownLayerCheckout,   // a checkout id that pre-render never checked out
    paramNotCheckedIn,      // a parameter checkout not checked in by the end of its command
    unknownParamCheckin,    // check-in of a record that no checkout handed out
    handleNotDisposed,      // a handle the plug-in owns still alive at the end of the session
    unknownHandle,          // a handle the host never made or already disposed
    handleLocked,           // a handle handed to the host still locked, or an unlock too many
    handleOwnedByHost,      // the plug-in disposed a handle that belongs to the host
    memHandleNotFreed,      // an AEGP memory handle alive at the end of its command
    effectRefNotDisposed,
    maskNotDisposed,
    streamNotDisposed,
    streamValueNotDisposed,
    unknownReference,       // an AEGP reference the host never made or already disposed
    worldOverrun,           // bytes written before or past the rows of a world
    handleOverrun,          // bytes written past the end of a handle's content
    messageOverrun,         // return_msg written past its 256 bytes or left without a zero
    unknownWorld,           // a world record the host did not make
    badEffectRef,           // a callback called with another instance's effect_ref
    callOutOfPlace,         // a callback called in a command that does not offer it
    badArgument,            // a null pointer or out-of-range value where the call needs one
    paramCountMismatch,     // num_params after Params Setup differs from the parameters added
    exceptionEscaped,       // a C++ exception left EffectMain
};

const char* breachName(BreachKind kind);

struct Breach {
    BreachKind kind;
    PF_Cmd command;  // -1 outside any command
    std::string detail;
};

class BreachLog {
public:
    void add(BreachKind kind, PF_Cmd command, std::string detail);
    const std::vector<Breach>& all() const { return breaches_; }
    bool empty() const { return breaches_.empty(); }
    std::size_t count(BreachKind kind) const;
    bool has(BreachKind kind) const { return count(kind) > 0; }
    void clear() { breaches_.clear(); }
    // One line per breach: "<kind> in command <cmd>: <detail>".
    std::string describe() const;

private:
    std::vector<Breach> breaches_;
};

}  // namespace quarn::host
