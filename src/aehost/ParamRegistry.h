#pragma once
#include <cstdint>

namespace quarn {

// Projects and the effect's code address parameters by fixed ids; the host by the position
// they were added at. The registry is filled in Params Setup and read by later commands
// without a lock: it is never written while a render runs.

// Enters id -> index. A second entry for an id fails (err line, exception).
void registerParam(std::int16_t id, std::uint16_t index);

// The host index of an id. An unknown id fails (err line, exception).
std::uint16_t paramIndex(std::int16_t id);

}  // namespace quarn
