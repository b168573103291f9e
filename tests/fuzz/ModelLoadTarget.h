#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace quarn::fuzz {

enum class LoadOutcome { loaded, refused };

// Runs one model archive (its unscrambled bytes) through the plug-in's model load: written to a
// model file, read, checked against `digest` when one is given (otherwise loaded unchecked, as
// for a key without a digest), parsed, checked again, converted and copied to half precision,
// then unloaded. A refused file ends in a message to the user; anything else that leaves is a
// fault, and so is a crash.
LoadOutcome loadModelFile(const std::uint8_t* data, std::size_t size, const std::string& digest);

// Once before the first input: keeps the per-input log lines off the console (the fuzzer's and
// the replay's own output stays) and makes the process's work folder, removed at exit.
void prepare();

}  // namespace quarn::fuzz
