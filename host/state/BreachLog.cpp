/*
 * Collects breaches in the order they are reported and turns them into text. Adding only appends,
 * while counting and describing walk the whole list again, so both reflect its content at the time
 * of the call.
 */
#include "host/state/BreachLog.h"

#include <algorithm>

namespace quarn::host {

// The switch has no default, which lets a compiler warn when a new kind lacks a name; the return
// after it serves values outside the enumeration. The strings are literals and need no freeing.
const char* breachName(BreachKind kind) {
    switch (kind) {
        case BreachKind::suiteNotReleased: return "suite not released";
        case BreachKind::suiteOverReleased: return "suite released more often than acquired";
        case BreachKind::pixelsNotCheckedIn: return "layer pixels not checked in";
        case BreachKind::unknownLayerCheckout: return "unknown layer checkout";
        case BreachKind::paramNotCheckedIn: return "parameter not checked in";
        case BreachKind::unknownParamCheckin: return "unknown parameter check-in";
        case BreachKind::handleNotDisposed: return "handle not disposed";
        case BreachKind::unknownHandle: return "unknown handle";
        case BreachKind::handleLocked: return "handle lock count not back to zero";
        case BreachKind::handleOwnedByHost: return "handle of the host disposed";
        case BreachKind::memHandleNotFreed: return "memory handle not freed";
        case BreachKind::effectRefNotDisposed: return "effect reference not disposed";
        case BreachKind::maskNotDisposed: return "mask not disposed";
        case BreachKind::streamNotDisposed: return "stream not disposed";
        case BreachKind::streamValueNotDisposed: return "stream value not disposed";
        case BreachKind::unknownReference: return "unknown reference";
        case BreachKind::worldOverrun: return "write outside a world's rows";
        case BreachKind::handleOverrun: return "write past a handle";
        case BreachKind::messageOverrun: return "write past the message buffer";
        case BreachKind::unknownWorld: return "unknown world";
        case BreachKind::badEffectRef: return "bad effect_ref";
        case BreachKind::callOutOfPlace: return "callback out of place";
        case BreachKind::badArgument: return "bad argument";
        case BreachKind::paramCountMismatch: return "num_params differs from the parameters added";
        case BreachKind::exceptionEscaped: return "exception escaped EffectMain";
    }
    return "breach";
}

// Repeats are kept as separate entries, so count gives occurrences rather than distinct breaches.
void BreachLog::add(BreachKind kind, PF_Cmd command, std::string detail) {
    breaches_.push_back({kind, command, std::move(detail)});
}

std::size_t BreachLog::count(BreachKind kind) const {
    return static_cast<std::size_t>(
        std::count_if(breaches_.begin(), breaches_.end(), [&](const Breach& b) { return b.kind == kind; }));
}

// A suiteNotReleased breach in command 3 with the detail "world suite" reads "suite not released
// in command 3: world suite". A breach outside any command shows -1. An empty log gives an empty
// string.
std::string BreachLog::describe() const {
    std::string text;
    for (const Breach& b : breaches_) {
        text += breachName(b.kind);
        text += " in command " + std::to_string(b.command);
        // Without a detail the line ends after the command number, with no colon.
        if (!b.detail.empty()) text += ": " + b.detail;
        text += '\n';
    }
    return text;
}

}  // namespace quarn::host
