#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace quarn::fuzz {

// refused: a message to the user; failed: another exception left the load (LibTorch's own, from
// the steps after the checks), which the dispatcher answers with its generic message.
enum class LoadOutcome { loaded, refused, failed };

// Runs one model archive (its unscrambled bytes) through the plug-in's model load: written to a
// model file, read, checked against `digest` when one is given (otherwise loaded unchecked, as
// for a key without a digest), parsed, checked again, converted and copied to half precision,
// then unloaded. Only a crash, or an exception that is not a std::exception, is a fault.
LoadOutcome loadModelFile(const std::uint8_t* data, std::size_t size, const std::string& digest);

// Once before the first input: keeps the per-input log lines off the console (the fuzzer's and
// the replay's own output stays) and makes the process's work folder, removed at exit.
void prepare();

}  // namespace quarn::fuzz
