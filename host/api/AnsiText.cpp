/*
 * Stands in for two C text functions and guards one destination, the message buffer of the active
 * host's out_data. Both calls ask messageRoom how many bytes remain there: 0 leads to the plain C
 * function, anything else to a bounded write that ends in a zero. A text that did not fit goes to
 * reportCut, which takes the host's lock itself.
 */
#include "host/api/AnsiText.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "host/state/HostState.h"

namespace quarn::host {

namespace {

// Bytes left in the message buffer from `dest` on; 0 when `dest` lies elsewhere.
std::size_t messageRoom(HostState* state, const A_char* dest) {
    // A null state ends here with 0, so callers may dereference state once they have seen a room
    // above 0.
    if (!state || !state->outData) return 0;
    const A_char* begin = state->outData->return_msg;
    const A_char* end = begin + sizeof state->outData->return_msg;
    return dest >= begin && dest < end ? static_cast<std::size_t>(end - dest) : 0;
}

// The mutex is a plain std::mutex, so calling this with the lock already held would deadlock.
void reportCut(HostState& state, const char* call, std::size_t length, std::size_t room) {
    std::lock_guard<std::mutex> lock(state.mutex);
    state.breach(BreachKind::messageOverrun, std::string(call) + " of " + std::to_string(length) +
                                                 " characters into " + std::to_string(room) +
                                                 " bytes of the message buffer");
}

}  // namespace

A_long hostSprintf(A_char* buffer, const A_char* format, ...) {
    if (!buffer || !format) return -1;
    HostState* state = activeHost();
    const std::size_t room = messageRoom(state, buffer);
    va_list args;
    va_start(args, format);
    int written;
    if (room > 0) {
        written = std::vsnprintf(buffer, room, format, args);
        // vsnprintf returns the full length without the zero, so a result equal to room already
        // means a cut.
        if (written >= 0 && static_cast<std::size_t>(written) >= room)
            reportCut(*state, "sprintf", static_cast<std::size_t>(written), room);
    } else {
        written = std::vsprintf(buffer, format, args);
    }
    va_end(args);
    return written;
}

A_char* hostStrcpy(A_char* dest, const A_char* src) {
    if (!dest || !src) return dest;
    HostState* state = activeHost();
    const std::size_t room = messageRoom(state, dest);
    if (room == 0) return std::strcpy(dest, src);
    const std::size_t length = std::strlen(src);
    // With room 10, a text of 9 is copied whole, while one of 10 or 12 keeps 9 characters and the
    // zero lands in dest[9].
    const std::size_t copied = length < room ? length : room - 1;
    std::memcpy(dest, src, copied);
    dest[copied] = '\0';
    if (length >= room) reportCut(*state, "strcpy", length, room);
    return dest;
}

}  // namespace quarn::host
